#pragma once
// A small project for the node tests: an 80 by 60 frame, black background, and a few helpers to add
// nodes, write pictures and read pixels.

#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "TestEnvironment.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "platform/Bitmap32.h"

namespace vl::test {

constexpr Color32 kRed = 0xFFFF0000;
constexpr Color32 kGreen = 0xFF00FF00;
constexpr Color32 kBlue = 0xFF0000FF;

inline void SmallFrame(TPrjDataSaved& project) {
  project.Settings->ValueByName("RandSeed")->SetInt(4711);
  project.SetFrameWidth(80);
  project.SetFrameHeight(60);
  project.SetShowTextInImageSlides(false);
}

template <class T>
T* AddNodeOf(TPrjDataSaved& project, int kind, const std::string& signature = "") {
  auto node = TVLNodeData::CreateOfKind(kind, project.Settings.get(), &project);
  node->SetSignature(signature);
  T* added = dynamic_cast<T*>(node.get());
  project.AddNode(std::move(node));
  return added;
}

// A PNG of one colour (0xAARRGGBB) in a fresh folder.
inline std::string WritePicture(int width, int height, Color32 color, const std::string& name = "p.png") {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  const std::string file = (MakeTempDir("pictures") / name).string();
  image.save(QString::fromStdString(file));
  return file;
}

// Alpha ignored: the frame is opaque.
inline Color32 Rgb(const Bitmap32& bitmap, int x, int y) {
  return bitmap.Pixel(x, y) | 0xFF000000;
}

}  // namespace vl::test
