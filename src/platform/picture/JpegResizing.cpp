#include "platform/picture/JpegResizing.h"

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include <jpeglib.h>

#include "platform/picture/JpegHeader.h"
#include "platform/picture/JpegJumpErrors.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

enum class Opened { Yes, NotTaken, Failed };

// Reads the header and sets the decode up as DecodeJpegScaled's decoder does (accurate DCT, smooth
// upsampling, B, G, R, A bytes: our 0xAARRGGBB word on little-endian machines). Only plain C objects
// live in the frames the long jumps skip.
Opened OpenScaled(jpeg_decompress_struct* info, JpegJumpErrors* errors, const std::string* bytes,
                  int divisor) {
  if (setjmp(errors->jump)) return Opened::Failed;
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes->data()),
               static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(info, TRUE);
  if (info->jpeg_color_space != JCS_YCbCr && info->jpeg_color_space != JCS_GRAYSCALE &&
      info->jpeg_color_space != JCS_RGB)
    return Opened::NotTaken;
  info->scale_num = 1;
  info->scale_denom = static_cast<unsigned int>(divisor);
  info->out_color_space = JCS_EXT_BGRA;
  info->dct_method = JDCT_ISLOW;
  info->do_fancy_upsampling = TRUE;
  jpeg_calc_output_dimensions(info);
  return Opened::Yes;
}

// Decodes every row into pixels (width x height, rows top-down), calling published(context, rows)
// as rows become final; false after a decoder error.
bool DecodeRows(jpeg_decompress_struct* info, JpegJumpErrors* errors, Color32* pixels,
                void (*published)(void*, int), void* context) {
  if (setjmp(errors->jump)) return false;
  jpeg_start_decompress(info);
  const JDIMENSION width = info->output_width;
  constexpr JDIMENSION kRowsAtOnce = 16;
  JSAMPROW rows[kRowsAtOnce];
  while (info->output_scanline < info->output_height) {
    const JDIMENSION first = info->output_scanline;
    const JDIMENSION count = std::min(kRowsAtOnce, info->output_height - first);
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] = reinterpret_cast<JSAMPROW>(pixels + static_cast<std::size_t>(first + i) * width);
    // The decoder hands over a few rows a call; the loop goes on until all asked for are there.
    JDIMENSION done = 0;
    while (done < count) done += jpeg_read_scanlines(info, rows + done, count - done);
    published(context, static_cast<int>(info->output_scanline));
  }
  jpeg_finish_decompress(info);
  return true;
}

// How many rows of the picture being decoded are final, for the threads that resample them.
class RowGate {
 public:
  void Publish(int rows) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      rows_ = rows;
    }
    changed_.notify_all();
  }
  void Fail() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      failed_ = true;
    }
    changed_.notify_all();
  }
  // Returns once rows 0 .. rows - 1 are final; throws when they never will be.
  void WaitFor(int rows) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return rows_ >= rows || failed_; });
    if (rows_ < rows) throw Exception("The picture's decoding stopped.");
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int rows_ = 0;
  bool failed_ = false;
};

struct Decompressor {
  jpeg_decompress_struct info{};
  JpegJumpErrors errors{};
  Decompressor() {
    info.err = UseJumpErrors(errors);
    jpeg_create_decompress(&info);
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

}  // namespace

std::optional<Bitmap32> DecodeJpegScaledResized(const std::string& bytes, int divisor,
                                                const std::function<std::pair<int, int>(int, int)>& sizeFor,
                                                ResampleFilter filter, const std::string& name,
                                                CutShortJpeg cutShort) {
  VL_ASSERT(divisor == 1 || divisor == 2 || divisor == 4 || divisor == 8,
            "JPEG scale divisor must be 1, 2, 4 or 8");
  const JpegHeaderInfo header = ReadJpegHeader(bytes);
  if (header.Orientation != 1) return std::nullopt;
  Decompressor jpeg;
  switch (OpenScaled(&jpeg.info, &jpeg.errors, &bytes, divisor)) {
    case Opened::Yes:
      break;
    case Opened::NotTaken:
      return std::nullopt;
    case Opened::Failed:
      throw Exception(jpeg.errors.message);
  }
  CheckPictureSize(jpeg.info.image_width, jpeg.info.image_height, name);
  // The decoded rows live only until they are resampled: no bitmap, and no zeroing of memory the
  // decoder writes over anyway.
  const auto decodedW = static_cast<int>(jpeg.info.output_width);
  const auto decodedH = static_cast<int>(jpeg.info.output_height);
  const std::unique_ptr<Color32[]> decoded(new Color32[static_cast<std::size_t>(decodedW) * decodedH]);
  const auto [width, height] = sizeFor(decodedW, decodedH);
  Bitmap32 resized(width, height);

  RowGate gate;
  std::exception_ptr resampleFailure;
  std::thread resampler([&] {
    try {
      ResizeFollowingRows(resized, decoded.get(), decodedW, decodedH, filter,
                          [&gate](int rows) { gate.WaitFor(rows); });
    } catch (...) {
      resampleFailure = std::current_exception();
    }
  });
  const bool decodedAll = DecodeRows(
      &jpeg.info, &jpeg.errors, decoded.get(),
      [](void* context, int rows) { static_cast<RowGate*>(context)->Publish(rows); }, &gate);
  if (!decodedAll) gate.Fail();
  resampler.join();
  if (!decodedAll) throw Exception(jpeg.errors.message);
  if (resampleFailure) std::rethrow_exception(resampleFailure);
  if (jpeg.errors.base.num_warnings > 0 && cutShort == CutShortJpeg::Refuse && JpegCutShort(bytes))
    throw EJpegCutShort("The picture \"" + name + "\" is damaged: the file ends before the picture does.");
  return resized;
}

}  // namespace vl::picture
