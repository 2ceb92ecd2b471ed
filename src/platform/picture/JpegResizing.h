#pragma once
// A JPEG decoded at a scale and resized in one go: the rows are resampled on other threads while the
// decoder still works on the rows below them, so the resample costs little more than the decode. A
// picture beyond the whole decode's cap is resampled a band of rows at a time, never held decoded.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/Bitmap32.h"
#include "platform/picture/JpegCodec.h"

namespace vl::picture {

// The picture DecodeJpegScaled(bytes, divisor, false, name) gives, resized as
// Resized(picture, size.first, size.second, filter) would, where size = sizeFor(width, height) of the
// decoded picture (each at least 1). The same faults raise the same exceptions. Nothing when the
// picture is not one this way takes (it must be turned upright, or holds inks): the caller then
// decodes and resizes one after the other.
std::optional<Bitmap32> DecodeJpegScaledResized(const std::string& bytes, int divisor,
                                                const std::function<std::pair<int, int>(int, int)>& sizeFor,
                                                ResampleFilter filter, const std::string& name);

// The same for the JPEG file `fileName`, its rows resampled a band at a time as the file is read, so
// neither the file nor its decode is held: for a picture beyond the whole decode's cap. Opens only a
// regular file, without blocking (Exception naming the file otherwise).
std::optional<Bitmap32> DecodeJpegFileResized(const std::string& fileName, int divisor,
                                              const std::function<std::pair<int, int>(int, int)>& sizeFor,
                                              ResampleFilter filter);

}  // namespace vl::picture
