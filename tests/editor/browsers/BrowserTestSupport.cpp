/*
 * Writes picture files and timestamps for the browser tests, and installs thumbnail settings that
 * send decoding through a counting wrapper with a virtual clock. ThumbnailRig's constructor points
 * the global thumbnail settings at a cache folder in the sandbox and at the rig's own members. The
 * destructor resets those settings, so the rig must outlive any decoding it starts.
 */
#include "BrowserTestSupport.h"

#include <sys/time.h>
#include <utime.h>

#include <ctime>
#include <fstream>

#include "TestEnvironment.h"
#include "platform/Bitmap32.h"
#include "platform/picture/BmpWriter.h"
#include "platform/picture/FreeImageCodec.h"

namespace vl::test {

void WriteBmp(const std::filesystem::path& path, int width, int height, std::uint32_t argb) {
  WriteFileBytes(path, vl::picture::EncodeBmp32(vl::Bitmap32(width, height, argb)));
}

void WriteJpeg(const std::filesystem::path& path, int width, int height, std::uint32_t argb) {
  WriteFileBytes(
      path, vl::picture::EncodeWithFreeImage(vl::Bitmap32(width, height, argb), "jpg", 90, path.string()));
}

void SetMtime(const std::filesystem::path& path, int offsetSeconds) {
  SetMtimeAt(path, std::time(nullptr) + offsetSeconds);
}

// Sets both the access and the modification time to t.
void SetMtimeAt(const std::filesystem::path& path, std::time_t t) {
  struct utimbuf times {
    t, t
  };
  ::utime(path.c_str(), &times);
}

ThumbnailRig::ThumbnailRig() : CacheFolder((SandboxDir() / "cache").string()) {
  vl::browsers::ThumbnailSettings& settings = vl::browsers::Thumbnails();
  settings.CacheFolder = CacheFolder;
  // The clock only reads Now. It moves only when Make adds DecodeMs after each decode.
  settings.ClockMs = [this] { return Now.load(); };
  settings.Make = [this](const std::string& path, QSize view, QSize jpegBox) {
    // BeforeDecode runs first, on the decoding thread, before the count and the clock move.
    if (BeforeDecode) BeforeDecode(path);
    ++Decodes;
    Now += DecodeMs;
    return vl::browsers::DecodeThumbnail(path, view, jpegBox);
  };
}

ThumbnailRig::~ThumbnailRig() {
  vl::browsers::ResetThumbnailSettings();
}

}  // namespace vl::test
