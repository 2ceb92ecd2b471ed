#pragma once
// libjpeg's errors as a long jump back to the caller's setjmp, with the library's text kept, and its
// warnings silent (they only count in num_warnings). A caller sets info.err = UseJumpErrors(errors),
// calls setjmp(errors.jump) in its own frame, and keeps only plain C objects alive across the jump.

#include <jpeglib.h>
#include <cstdio>  // jpeglib.h needs FILE declared first

#include <csetjmp>

namespace vl::picture {

struct JpegJumpErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

inline void JpegJumpOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegJumpErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

inline void JpegSilentMessage(j_common_ptr) {}

inline jpeg_error_mgr* UseJumpErrors(JpegJumpErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
  errors.base.error_exit = JpegJumpOnError;
  errors.base.output_message = JpegSilentMessage;
  return manager;
}

}  // namespace vl::picture
