#include "platform/picture/PngReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";

[[noreturn]] void LoadFailed(const std::string& name) {
  throw Exception("Could not load image \"" + name + "\".");
}

}  // namespace

bool IsPng(const std::string& bytes) {
  return bytes.compare(0, sizeof kSignature - 1, kSignature) == 0;
}

Bitmap32 DecodePng(const std::string& bytes, const std::string& name) {
  if (!IsPng(bytes)) LoadFailed(name);
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid()) LoadFailed(name);
  CheckPictureSize(size.width(), size.height(), name);
  // Qt's own allocation limit stops far below our cap; the cap is what protects memory here.
  reader.setAllocationLimit(0);
  QImage image;
  if (!reader.read(&image) || image.isNull() || image.size() != size) LoadFailed(name);
  return Bitmap32::FromQImage(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                                      : image.convertToFormat(QImage::Format_RGB32));
}

}  // namespace vl::picture
