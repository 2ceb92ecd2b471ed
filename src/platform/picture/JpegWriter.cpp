#include "platform/picture/JpegWriter.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/picture/JpegJumpErrors.h"
#include "platform/picture/SaveFailure.h"
#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

// Gathers libjpeg's output into a buffer and hands each full one to the sink. An exception from the
// sink cannot travel through libjpeg's C frames: it is kept and the encoder is left by the long jump.
struct SinkDestination {
  static constexpr std::size_t kSize = 64 * 1024;
  jpeg_destination_mgr base;
  const ByteSink* sink = nullptr;
  std::exception_ptr failure;
  JOCTET buffer[kSize];
};

SinkDestination* DestinationOf(j_compress_ptr info) {
  return reinterpret_cast<SinkDestination*>(info->dest);
}

void StartBuffer(j_compress_ptr info) {
  SinkDestination* dest = DestinationOf(info);
  dest->base.next_output_byte = dest->buffer;
  dest->base.free_in_buffer = SinkDestination::kSize;
}

void Hand(j_compress_ptr info, std::size_t size) {
  SinkDestination* dest = DestinationOf(info);
  bool failed = false;
  try {
    (*dest->sink)(std::string_view(reinterpret_cast<const char*>(dest->buffer), size));
  } catch (...) {
    dest->failure = std::current_exception();
    failed = true;
  }
  if (failed) JpegJumpOnError(reinterpret_cast<j_common_ptr>(info));
  StartBuffer(info);
}

boolean HandFullBuffer(j_compress_ptr info) {
  Hand(info, SinkDestination::kSize);
  return TRUE;
}

void HandLastBuffer(j_compress_ptr info) {
  Hand(info, SinkDestination::kSize - DestinationOf(info)->base.free_in_buffer);
}

}  // namespace

static_assert(kJpegMaxSide == JPEG_MAX_DIMENSION, "the limit told to callers is libjpeg's");

// Only plain C objects and buffers made before the jump point live in this frame, so the long jump
// skips no destructor.
void WriteJpegRows(int width, int height, int quality, const std::string& name, const JpegRowSource& rowAt,
                   const ByteSink& sink) {
  const auto dest = std::make_unique<SinkDestination>();
  dest->sink = &sink;
  dest->base.init_destination = StartBuffer;
  dest->base.empty_output_buffer = HandFullBuffer;
  dest->base.term_destination = HandLastBuffer;
  const std::size_t rowPixels = static_cast<std::size_t>(std::max(width, 1));
  const auto row = std::make_unique<JSAMPLE[]>(3 * rowPixels);
  const auto pixels = std::make_unique<Color32[]>(rowPixels);

  jpeg_compress_struct info;
  JpegJumpErrors errors;
  info.err = UseJumpErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    if (dest->failure) std::rethrow_exception(dest->failure);
    throw Exception(
        CouldNotSaveImage(name, std::string("The JPEG encoder refused it: ") + errors.message + "."));
  }
  jpeg_create_compress(&info);
  info.dest = &dest->base;
  info.image_width = static_cast<JDIMENSION>(std::max(width, 0));
  info.image_height = static_cast<JDIMENSION>(std::max(height, 0));
  info.in_color_space = JCS_RGB;
  info.input_components = 3;
  jpeg_set_defaults(&info);
  // 2835 pixels per metre, the resolution FreeImage gives a new picture, in dots per inch.
  info.X_density = 72;
  info.Y_density = 72;
  info.density_unit = 1;
  jpeg_set_quality(&info, quality, TRUE);  // tables limited to baseline values
  jpeg_start_compress(&info, TRUE);
  JSAMPROW rows[1] = {row.get()};
  while (info.next_scanline < info.image_height) {
    // The source's exception passes on as it is, once the encoder is let go.
    try {
      rowAt(static_cast<int>(info.next_scanline), pixels.get());
    } catch (...) {
      jpeg_destroy_compress(&info);
      throw;
    }
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<JSAMPLE>(RedOf(pixels[x]));
      row[3 * x + 1] = static_cast<JSAMPLE>(GreenOf(pixels[x]));
      row[3 * x + 2] = static_cast<JSAMPLE>(BlueOf(pixels[x]));
    }
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

void WriteJpeg(const Bitmap32& bitmap, int quality, const std::string& name, const ByteSink& sink) {
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Width()) * sizeof(Color32);
  WriteJpegRows(
      bitmap.Width(), bitmap.Height(), quality, name,
      [&bitmap, rowBytes](int y, Color32* row) { std::memcpy(row, bitmap.ScanLine(y), rowBytes); }, sink);
}

}  // namespace vl::picture
