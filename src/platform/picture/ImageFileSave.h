#pragma once
// A picture drawn with Qt written to a file the way every file is written: encoded in memory first,
// then put in place of the file in one step (see pool/AtomicFile.h), so a failed write leaves the old
// file and never replaces a device or FIFO under the name.

#include <QImage>
#include <string>

namespace vl {

// Writes `image` to `fileName` in `format` (a Qt image format name, "PNG" or "BMP"). Raises
// Exception when the picture cannot be encoded, EFCreateError naming the file when it cannot be written.
void ReplaceFileWithImage(const std::string& fileName, const QImage& image, const char* format);

}  // namespace vl
