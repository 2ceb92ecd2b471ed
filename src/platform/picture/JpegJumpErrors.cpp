#include "platform/picture/JpegJumpErrors.h"

#include <jerror.h>

namespace vl::picture {

namespace {

[[noreturn]] void JumpBack(j_common_ptr info, JpegStop stop) {
  auto* errors = reinterpret_cast<JpegJumpErrors*>(info->err);
  errors->stop = stop;
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Level -1 is a warning (the data is corrupt but decodes), higher levels are trace messages.
void CountWarnings(j_common_ptr info, int level) {
  if (level >= 0) return;
  ++info->err->num_warnings;
  if (!info->is_decompressor) return;
  // The source ran dry (the decoder then reads a made-up end of picture), or the entropy decoder met
  // a marker while it still needed bits: either way the rest of the picture would be made up.
  if (info->err->msg_code == JWRN_JPEG_EOF) JumpBack(info, JpegStop::FileEnded);
  if (info->err->msg_code == JWRN_HIT_MARKER) JumpBack(info, JpegStop::DataEnded);
}

// Called between the steps of reading input, among them each new scan.
void StopAtTooManyScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
    JumpBack(info, JpegStop::TooManyScans);
}

}  // namespace

void JpegJumpOnError(j_common_ptr info) {
  JumpBack(info, JpegStop::Error);
}

jpeg_error_mgr* UseJumpErrors(JpegJumpErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
  errors.base.error_exit = JpegJumpOnError;
  errors.base.emit_message = CountWarnings;
  return manager;
}

void LimitScans(jpeg_decompress_struct& info, JpegJumpErrors& errors) {
  errors.progress = {};
  errors.progress.progress_monitor = StopAtTooManyScans;
  info.progress = &errors.progress;
}

}  // namespace vl::picture
