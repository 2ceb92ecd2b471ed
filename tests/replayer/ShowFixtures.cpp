/*
 * Builds test shows on disk: WritePicture draws a two-colour image and saves it as BMP or JPEG,
 * and WriteShow renders a ShowSpec as INI-style project text saved as AUTOSHOW.VLP in the folder.
 * WriteShow only names pictures, so callers write them first.
 */
#include "ShowFixtures.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <chrono>

#include "TestEnvironment.h"

namespace vl::test {

void WritePicture(const std::filesystem::path& file, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(30, 60, 150));
  QPainter painter(&image);
  // The right half starts at w / 2 and is w - w / 2 wide, so odd widths are covered: w = 5 fills x
  // 2 to 4.
  painter.fillRect(QRect(w / 2, 0, w - w / 2, h), QColor(220, 160, 40));
  painter.end();
  const std::string ext = file.extension().string();
  // Any other extension, including none, is saved as JPEG at quality 90.
  const char* format = (ext == ".bmp" || ext == ".BMP") ? "BMP" : "JPG";
  image.save(QString::fromStdString(file.string()), format, 90);
}

std::string WriteShow(const std::filesystem::path& folder, const ShowSpec& spec) {
  std::string text = "[Nodes]\nCount=" + std::to_string(spec.Frames.size()) + "\n\n";
  for (std::size_t i = 0; i < spec.Frames.size(); ++i) {
    const FrameSpec& f = spec.Frames[i];
    const std::string node = "Nodes" + std::to_string(i);
    // A frame always has its background object, and gets a second, text object only when Text is
    // non-empty.
    const int objects = f.Text.empty() ? 1 : 2;
    text += "[" + node + "]\nKind=10\nObjectCount=" + std::to_string(objects) + "\n";
    if (f.WasImageSlide) text += "WasImageSlide=1\n";
    text += "\n[" + node +
            " Object0]\nType=3\nWidth=" + std::to_string(f.ObjectWidth ? f.ObjectWidth : spec.FrameWidth) +
            "\nHeight=" + std::to_string(f.ObjectHeight ? f.ObjectHeight : spec.FrameHeight) +
            "\nIsBackground=1\n";
    if (!f.Picture.empty()) text += "NormPictPathName=\"" + f.Picture + "\"\n";
    text += "\n";
    if (!f.Text.empty()) {
      text += "[" + node + " Object1]\nType=4\nLeft=10\nTop=10\nWidth=200\nHeight=40\nParentIdx=0\n";
      text += "Font.Name=Arial\nText=\"" + f.Text + "\"\n\n";
    }
  }
  text += "[Settings]\nVersion=3\nLoop=" + std::string(spec.Loop ? "1" : "0") + "\nUseClicks=1\n";
  text += "UseTimeOut=" + std::string(spec.UseTimeOut ? "1" : "0") + "\n";
  text += "TimeOutSecs=" + std::to_string(spec.TimeOutSecs) + "\n";
  text += "InheritFrameSize=0\nFrameWidth=" + std::to_string(spec.FrameWidth) +
          "\nFrameHeight=" + std::to_string(spec.FrameHeight) + "\n";
  text += "ShrinkToFit=" + std::string(spec.ShrinkToFit ? "1" : "0") + "\n";
  text += "EnlargeToFit=" + std::string(spec.EnlargeToFit ? "1" : "0") + "\n";
  // ExtraSettings is appended verbatim after the last line, so it lands inside [Settings], the
  // final section.
  text += "WaitForNarration=0\n" + spec.ExtraSettings;
  const auto file = folder / "AUTOSHOW.VLP";
  WriteFileBytes(file, text);
  return file.string();
}

}  // namespace vl::test
