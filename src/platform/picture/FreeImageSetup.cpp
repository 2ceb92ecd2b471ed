#include "platform/picture/FreeImageSetup.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <mutex>

namespace vl::picture {

namespace {

// FreeImage reads and writes TIFF through the system's libtiff, whose own handlers print to the
// terminal: a warning for every odd but readable field, and an "unknown tag" error for each of the
// EXIF tags FreeImage looks up in every TIFF it reads, some eighty lines per picture. None of them
// changes the picture or the metadata shown, and a TIFF that cannot be read already fails its load
// with our message, so libtiff's messages are dropped.
void DropTiffMessage(const char*, const char*, va_list) {}

}  // namespace

void InitialiseFreeImage() {
  static std::once_flag once;
  // FreeImage reports decoder complaints through a callback; without one they are silently dropped,
  // which is what we want: a failed decode already surfaces as a null result.
  std::call_once(once, [] {
    FreeImage_Initialise(FALSE);
    TIFFSetWarningHandler(DropTiffMessage);
    TIFFSetErrorHandler(DropTiffMessage);
  });
}

}  // namespace vl::picture
