/*
 * Keeps the picture cap in one atomic shared by every loading thread, and checks a width and
 * height against it or against the fitted cap, which is 32 times as large. A check uses the cap as
 * it stands when the check runs.
 */
#include "platform/picture/PictureLimits.h"

#include <atomic>

#include "pool/Exceptions.h"

namespace vl::picture {

namespace {
std::atomic<std::int64_t> maxPixels{kDefaultMaxPixels};
}

std::int64_t MaxPicturePixels() {
  return maxPixels.load();
}

// A zero or negative value brings back the default cap.
void SetMaxPicturePixels(std::int64_t pixels) {
  maxPixels.store(pixels > 0 ? pixels : kDefaultMaxPixels);
}

std::int64_t MaxFittedPicturePixels() {
  return maxPixels.load() * 32;
}

namespace {

void CheckAgainst(std::int64_t cap, std::int64_t width, std::int64_t height, const std::string& name) {
  if (width <= 0 || height <= 0)
    throw Exception("The picture \"" + name + "\" has no pixels (" + std::to_string(width) + " x " +
                    std::to_string(height) + ").");
  // Dividing the cap by the height avoids multiplying width by height. With the default cap and a
  // height of 8192, a width above 16384 is refused.
  if (width > cap / height)
    throw Exception("The picture \"" + name + "\" is too large (" + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels).");
}

}  // namespace

void CheckPictureSize(std::int64_t width, std::int64_t height, const std::string& name) {
  CheckAgainst(MaxPicturePixels(), width, height, name);
}

void CheckFittedPictureSize(std::int64_t width, std::int64_t height, const std::string& name) {
  CheckAgainst(MaxFittedPicturePixels(), width, height, name);
}

}  // namespace vl::picture
