#pragma once
// Camera-like JPEG files for the benchmarks: distinct pictures with noise, texture and edges (not flat
// gradients), each with the EXIF fields a camera writes (maker, model, time, exposure, orientation),
// in a few sizes from 2 to 24 megapixels, at a camera's quality. They are generated once into the
// build folder and kept there: a stamp beside the folder names what was made, so later runs (and the
// other benchmarks) reuse the same files and only a change of the set makes them anew. Runs that start
// together wait for one another's generation.

#include <string>
#include <vector>

namespace vl::bench {

struct CameraPicture {
  std::string path;
  int width = 0, height = 0;  // as stored; the orientation may turn the picture as seen
  int orientation = 1;        // the EXIF orientation, 1 = upright
};

// The folder that holds the pictures and nothing else.
const std::string& CameraPicturesFolder();

// Every picture of the set, made on first use when the stamp does not match: the largest first.
const std::vector<CameraPicture>& CameraPictures();

// Writes a camera-like JPEG of any size (upright, with a camera's EXIF) to path; distinct seeds give
// distinct pictures. For benchmarks that need their own sizes; written atomically.
void WriteCameraJpeg(const std::string& path, int width, int height, int seed);

// The first picture stored at the given size; std::runtime_error when the set holds none.
const CameraPicture& CameraPictureOfSize(int width, int height);

}  // namespace vl::bench
