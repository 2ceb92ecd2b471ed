#pragma once
// The largest picture the loaders accept. Picture files are outside input: a header may claim any
// size, so every decoder reads the dimensions first and refuses pictures beyond this cap before it
// allocates pixels for them.

#include <cstdint>
#include <string>

namespace vl::picture {

// 128 megapixels: room for the largest camera pictures, far below what would exhaust memory.
constexpr std::int64_t kDefaultMaxPixels = std::int64_t{1} << 27;

// The current cap (settable, so fuzzing and tests can work with smaller pictures).
std::int64_t MaxPicturePixels();
void SetMaxPicturePixels(std::int64_t pixels);

// The cap of a fitted decode, which shrinks the rows as they come and holds only the fitted picture
// and a few rows, whatever the picture's size: a stitched panorama of hundreds of megapixels gets its
// thumbnail and shows fitted. It still bounds the time such a decode may take: 32 times the cap
// (4 gigapixels by default, the most a JPEG can store).
std::int64_t MaxFittedPicturePixels();

// Raises Exception naming `name` when width x height is not a positive size within the cap.
void CheckPictureSize(std::int64_t width, std::int64_t height, const std::string& name);
// The same against the cap of a fitted decode.
void CheckFittedPictureSize(std::int64_t width, std::int64_t height, const std::string& name);

}  // namespace vl::picture
