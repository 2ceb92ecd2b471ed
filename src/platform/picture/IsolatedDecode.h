#pragma once
// Runs a picture decoder in a child process, so that a decoder library that crashes, corrupts memory
// or hangs on a hostile file cannot take the program with it. The child decodes and hands the pixels
// back through an anonymous memory file; the parent only reads a size it checks against the pixel
// cap and the pixels.

#include <functional>
#include <string>

#include "platform/Bitmap32.h"

namespace vl::picture {

// The decoder's picture, or Exception: the decoder's own message when it raised one, `failure` when
// the child died, was stopped after `timeoutSeconds` or handed back something that is no picture.
Bitmap32 DecodeIsolated(const std::function<Bitmap32()>& decode, const std::string& failure,
                        unsigned timeoutSeconds = 30);

}  // namespace vl::picture
