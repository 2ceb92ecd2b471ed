#pragma once
// Pictures of frame objects read by the image machine, so that an object shows every format of the
// file-type table, at any size the machine takes, exactly as the machine reads the file elsewhere
// (publishing's conversions, thumbnails). The model's picture source loads through here in every
// program that does not install its own loader.

#include <string>

#include "platform/Bitmap32.h"

namespace vl {

// The picture of the file, or the machine's error picture when the file cannot be found or read (the
// machine's LoadFailed and LoadError then say why; they are cleared on success). When the caller knows
// that the picture will be shrunk to fit into boxWidth x boxHeight (both above 0), a large JPEG is
// decoded at the smallest DCT scale (1/2, 1/4, 1/8) that still covers that fit, never smaller, and a
// PNG or JPEG beyond the whole decode's pixel cap is shrunk to that fit as it decodes. The machine's current
// picture and its file, quality and JPEG size are left as they were.
Bitmap32 LoadPictureWithMachine(const std::string& fileName, int boxWidth = 0, int boxHeight = 0);
// The same picture read on a machine of its own, so that any thread may call it: a file that cannot be
// found or read gives an empty picture and the reason in error (the error picture needs the program's
// fonts, so its caller draws it on the main thread).
Bitmap32 DecodePictureFitted(const std::string& fileName, int boxWidth, int boxHeight, std::string& error);

}  // namespace vl
