/*
 * Encodes a Qt picture into an in-memory byte array, then hands those bytes to
 * ReplaceFileAtomically, so encoding finishes before the file is touched.
 */
#include "platform/picture/ImageFileSave.h"

#include <QBuffer>
#include <QByteArray>
#include <string_view>

#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"

namespace vl {

void ReplaceFileWithImage(const std::string& fileName, const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A null image or a failed encode throws here, before ReplaceFileAtomically runs, so the
  // existing file is left unchanged.
  if (image.isNull() || !image.save(&buffer, format))
    throw Exception("The picture for \"" + fileName + "\" could not be encoded as " + format);
  ReplaceFileAtomically(fileName,
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace vl
