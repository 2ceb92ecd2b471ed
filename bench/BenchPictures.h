#pragma once
// What the picture benchmarks share: a textured test picture, a private folder per process and a
// camera-like 24-megapixel JPEG generated into it once, so that every tool and path in one run works
// on the same bytes.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Bitmap32.h"
#include "platform/picture/FreeImageCodec.h"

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

// Created on first use; the benchmark removes it when it wants the space back.
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("vl-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// Smooth gradients with fine texture, JPEG quality 90.
inline const std::string& CameraJpeg() {
  static const std::string file = [] {
    vl::Bitmap32 picture(kCameraWidth, kCameraHeight);
    for (int y = 0; y < kCameraHeight; ++y) {
      vl::Color32* row = picture.ScanLine(y);
      for (int x = 0; x < kCameraWidth; ++x)
        row[x] = vl::Color32FromARGB(255, (x * 255 / kCameraWidth + ((x * y) & 15)) & 0xFF,
                                     y * 255 / kCameraHeight, ((x + y) / 16) & 0xFF);
    }
    const std::string path = (Folder() / "camera.jpg").string();
    std::ofstream(path, std::ios::binary) << vl::picture::EncodeWithFreeImage(picture, "jpg", 90, path);
    return path;
  }();
  return file;
}

}  // namespace vl::bench
