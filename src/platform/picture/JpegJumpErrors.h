#pragma once
// libjpeg's errors as a long jump back to the caller's setjmp, with the library's text kept. Its
// warnings are no errors (they only count in num_warnings), except the two that say a picture's data
// ended before the picture did: libjpeg would fill the rest with grey, so a decode stops there and
// calls the file damaged. A decode also stops at a scan beyond kMaxJpegScans.
//
// A caller sets info.err = UseJumpErrors(errors), calls setjmp(errors.jump) in its own frame, and
// keeps only plain C objects alive across the jump; a decompressor also gets LimitScans once created.

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first

#include <jpeglib.h>

namespace vl::picture {

// Every scan costs the decoder a pass over the picture, and no encoder writes more than a few dozen;
// past libjpeg-turbo's own limit a file is taken for one made to keep the decoder busy.
constexpr int kMaxJpegScans = 500;

// Why a decode jumped back.
enum class JpegStop {
  Error,         // the library's error: the message holds its text
  FileEnded,     // the file ended before the picture did
  DataEnded,     // a scan's data ended (at a marker) before the picture did
  TooManyScans,  // a scan beyond kMaxJpegScans
};

struct JpegJumpErrors {
  jpeg_error_mgr base;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  JpegStop stop = JpegStop::Error;
  char message[JMSG_LENGTH_MAX] = {};  // the library's text of the last message
};

jpeg_error_mgr* UseJumpErrors(JpegJumpErrors& errors);

// The error handler UseJumpErrors installs: jumps back with the library's text of its last message.
[[noreturn]] void JpegJumpOnError(j_common_ptr info);

// Stops a decompressor (created with these errors) at its scan kMaxJpegScans + 1.
void LimitScans(jpeg_decompress_struct& info, JpegJumpErrors& errors);

}  // namespace vl::picture
