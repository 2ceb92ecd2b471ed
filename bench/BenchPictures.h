#pragma once
// What the picture benchmarks share: a textured test picture, a private folder per process for what
// a run writes (removed when it ends) and the camera-like 24-megapixel JPEG of the generated set, so
// that every tool and path in one run works on the same bytes.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CameraPictures.h"
#include "ScratchFolder.h"
#include "platform/Bitmap32.h"

namespace vl::bench {

inline constexpr int kCameraWidth = 6000, kCameraHeight = 4000;

// A busy full-colour picture that defeats any shortcut for flat areas; seeds give distinct pictures.
inline vl::Bitmap32 TexturedPicture(int width, int height, int seed) {
  vl::Bitmap32 b(width, height);
  for (int y = 0; y < height; ++y) {
    vl::Color32* row = b.ScanLine(y);
    for (int x = 0; x < width; ++x)
      row[x] =
          vl::Color32FromARGB(255, (x * 7 + y + seed) & 0xFF, (x ^ y) & 0xFF, (x * y + seed) >> 4 & 0xFF);
  }
  return b;
}

// The run's own folder in the temporary folder, created on first use and removed when the run ends.
inline const std::filesystem::path& Folder() {
  static const ScratchFolder folder("vl-bench");
  return folder.Path();
}

// Qt makes a runtime folder in the temporary folder when XDG_RUNTIME_DIR is not set; a benchmark run
// and the programs it starts then use one inside the run's own folder instead, removed with it.
inline void KeepQtRuntimeInScratch() {
  if (std::getenv("XDG_RUNTIME_DIR")) return;
  const std::filesystem::path runtime = Folder() / "runtime";
  std::filesystem::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// An upright 6000 x 4000 camera picture of the generated set.
inline const std::string& CameraJpeg() {
  static const std::string file = [] {
    for (const CameraPicture& p : CameraPictures())
      if (p.width == kCameraWidth && p.height == kCameraHeight && p.orientation == 1) return p.path;
    return CameraPictureOfSize(kCameraWidth, kCameraHeight).path;
  }();
  return file;
}

}  // namespace vl::bench
