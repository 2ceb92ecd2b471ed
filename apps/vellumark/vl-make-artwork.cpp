// vl-make-artwork OUT.cpp: draws the editor's artwork (the 320 x 320 splash picture, the 40 x 285
// side picture of the about box, the 32 x 32 program icon and the tool bars' 16 and 24 pixel
// pictures, ToolPictures.cpp) and writes it as PNG bytes into a C++
// source that the editor library compiles in. The build runs it, so the artwork lives in code rather
// than in binary files; the pictures are the same bytes on every run.
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <string>

#include "ToolPictures.h"

namespace {

// One slide of the motif: a white-framed picture with a sky and a hill, turned by angle degrees.
void DrawSlide(QPainter& p, QPointF centre, double size, double angle, QColor sky, QColor hill) {
  p.save();
  p.translate(centre);
  p.rotate(angle);
  const QRectF frame(-size / 2, -size * 0.38, size, size * 0.76);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawRoundedRect(frame.translated(4, 5), 6, 6);
  p.setBrush(QColor(245, 245, 240));
  p.drawRoundedRect(frame, 6, 6);
  const QRectF picture = frame.adjusted(size * 0.06, size * 0.06, -size * 0.06, -size * 0.06);
  QLinearGradient skyGradient(picture.topLeft(), picture.bottomLeft());
  skyGradient.setColorAt(0, sky.lighter(130));
  skyGradient.setColorAt(1, sky);
  p.setBrush(skyGradient);
  p.drawRect(picture);
  QPainterPath hills;
  hills.moveTo(picture.left(), picture.bottom());
  hills.cubicTo(picture.left() + picture.width() * 0.3, picture.top() + picture.height() * 0.35,
                picture.left() + picture.width() * 0.6, picture.top() + picture.height() * 0.9,
                picture.right(), picture.top() + picture.height() * 0.55);
  hills.lineTo(picture.bottomRight());
  hills.closeSubpath();
  p.setBrush(hill);
  p.drawPath(hills);
  p.setBrush(QColor(255, 236, 140));
  p.drawEllipse(QPointF(picture.right() - picture.width() * 0.2, picture.top() + picture.height() * 0.25),
                picture.height() * 0.12, picture.height() * 0.12);
  p.restore();
}

QImage Splash() {
  QImage image(320, 320, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient glow(QPointF(160, 150), 200);
  glow.setColorAt(0, QColor(40, 60, 110));
  glow.setColorAt(1, QColor(0, 0, 0));
  p.fillRect(image.rect(), glow);
  DrawSlide(p, {110, 130}, 150, -12, QColor(70, 120, 200), QColor(60, 140, 70));
  DrawSlide(p, {210, 150}, 150, 9, QColor(230, 130, 70), QColor(120, 70, 60));
  DrawSlide(p, {160, 200}, 170, -2, QColor(90, 170, 220), QColor(40, 110, 60));
  return image;
}

QImage Side() {
  QImage image(40, 285, QImage::Format_ARGB32);
  QPainter p(&image);
  QLinearGradient band(0, 0, 0, 285);
  band.setColorAt(0, QColor(40, 60, 110));
  band.setColorAt(1, QColor(5, 10, 25));
  p.fillRect(image.rect(), band);
  // A film strip's holes down both edges.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 230, 220));
  for (int y = 6; y < 285; y += 14) {
    p.drawRect(3, y, 6, 8);
    p.drawRect(31, y, 6, 8);
  }
  return image;
}

QImage Icon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawSlide(p, {16, 16}, 30, -8, QColor(70, 120, 200), QColor(60, 140, 70));
  return image;
}

std::string Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

void WriteArray(std::FILE* out, const char* name, const std::string& bytes) {
  std::fprintf(out, "extern const unsigned char %s[] = {", name);
  for (size_t i = 0; i < bytes.size(); ++i)
    std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n  " : "", static_cast<unsigned char>(bytes[i]));
  std::fprintf(out, "\n};\nextern const std::size_t %sSize = %zu;\n\n", name, bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vl-make-artwork OUT.cpp\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(
      out,
      "// Drawn by vl-make-artwork at build time; do not edit.\n#include <cstddef>\n#include <cstring>\n\n");
  std::fprintf(out, "namespace vl::artwork {\n\n");
  WriteArray(out, "kSplashPng", Png(Splash()));
  WriteArray(out, "kSidePng", Png(Side()));
  WriteArray(out, "kIconPng", Png(Icon()));
  // The tool pictures, found by name and size.
  const std::vector<std::string>& names = ToolPictureNames();
  for (size_t i = 0; i < names.size(); ++i)
    for (int size : {16, 24})
      WriteArray(out, ("kTool" + std::to_string(i) + "_" + std::to_string(size)).c_str(),
                 Png(DrawToolPicture(names[i], size)));
  std::fprintf(out,
               "namespace {\nstruct ToolPicture {\n  const char* name;\n  int size;\n"
               "  const unsigned char* png;\n  std::size_t length;\n};\n"
               "const ToolPicture kToolPictures[] = {\n");
  for (size_t i = 0; i < names.size(); ++i)
    for (int size : {16, 24})
      std::fprintf(out, "  {\"%s\", %d, kTool%zu_%d, kTool%zu_%dSize},\n", names[i].c_str(), size, i, size, i,
                   size);
  std::fprintf(out,
               "};\n}  // namespace\n\n"
               "const unsigned char* ToolPicturePng(const char* name, int size, std::size_t* length) {\n"
               "  for (const ToolPicture& picture : kToolPictures)\n"
               "    if (picture.size == size && std::strcmp(picture.name, name) == 0) {\n"
               "      *length = picture.length;\n      return picture.png;\n    }\n"
               "  return nullptr;\n}\n\n");
  std::fprintf(out, "}  // namespace vl::artwork\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
