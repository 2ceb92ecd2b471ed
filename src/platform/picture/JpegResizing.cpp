#include "platform/picture/JpegResizing.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/RowResampler.h"
#include "platform/picture/JpegReader.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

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

// The decoded rows resampled a band at a time as the decoder hands them over: only one band of rows
// and the resized picture are held, however large the decode.
Bitmap32 BandsResized(JpegReader& reader, int width, int height, ResampleFilter filter) {
  const int decodedW = reader.Width();
  RowResampler rows(decodedW, reader.Height(), width, height, filter);
  std::vector<Color32> band;
  reader.Decode(
      [&](int, int count) {
        band.resize(static_cast<std::size_t>(decodedW) * count);
        return band.data();
      },
      [&](int decoded) {
        for (int i = 0; rows.RowsAdded() < decoded; ++i)
          rows.AddRow(band.data() + static_cast<std::size_t>(i) * decodedW);
      });
  return rows.Take();
}

}  // namespace

std::optional<Bitmap32> DecodeJpegScaledResized(const std::string& bytes, int divisor,
                                                const std::function<std::pair<int, int>(int, int)>& sizeFor,
                                                ResampleFilter filter, const std::string& name) {
  JpegReader reader(bytes, name);
  if (reader.Header().Orientation != 1 || reader.HoldsInks()) return std::nullopt;
  reader.SetScale(divisor, false);
  // The decoded rows live only until they are resampled: no bitmap, and no zeroing of memory the
  // decoder writes over anyway.
  const int decodedW = reader.Width(), decodedH = reader.Height();
  // A picture beyond the whole decode's cap (a stitched panorama) is resampled as it decodes, so even
  // its scaled decode is never held whole; the threads below make the photos within it faster.
  if (std::int64_t{reader.StoredWidth()} * reader.StoredHeight() > MaxPicturePixels()) {
    const auto [width, height] = sizeFor(decodedW, decodedH);
    return BandsResized(reader, std::max(1, width), std::max(1, height), filter);
  }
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
  try {
    reader.Decode([&](int first, int) { return decoded.get() + static_cast<std::size_t>(first) * decodedW; },
                  [&gate](int rows) { gate.Publish(rows); });
  } catch (...) {
    gate.Fail();
    resampler.join();
    throw;
  }
  resampler.join();
  if (resampleFailure) std::rethrow_exception(resampleFailure);
  return resized;
}

std::optional<Bitmap32> DecodeJpegFileResized(const std::string& fileName, int divisor,
                                              const std::function<std::pair<int, int>(int, int)>& sizeFor,
                                              ResampleFilter filter) {
  const JpegFileInput input = OpenJpegFileInput(fileName);
  JpegReader reader(input.Stream.get(), input.Header, fileName);
  if (reader.Header().Orientation != 1 || reader.HoldsInks()) return std::nullopt;
  reader.SetScale(divisor, false);
  const auto [width, height] = sizeFor(reader.Width(), reader.Height());
  return BandsResized(reader, std::max(1, width), std::max(1, height), filter);
}

}  // namespace vl::picture
