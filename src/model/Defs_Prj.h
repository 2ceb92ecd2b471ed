#pragma once
// The working bitmap of the system: the image machine's current picture, the replayer's resampling
// buffers and the editor's picture display all hold one.

#include "platform/Bitmap32.h"

// A 32-bit ARGB bitmap, rows top-down. It adds nothing to vl::Bitmap32; the name marks the pictures
// that the model's picture work passes around.
class TInBitmap : public vl::Bitmap32 {
 public:
  using vl::Bitmap32::Bitmap32;
  TInBitmap() = default;
  explicit TInBitmap(const vl::Bitmap32& other) : vl::Bitmap32(other) {}
  explicit TInBitmap(vl::Bitmap32&& other) noexcept : vl::Bitmap32(std::move(other)) {}
};
