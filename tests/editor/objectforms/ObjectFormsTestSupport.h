#pragma once
// A small project for the object form tests: a 200 by 150 frame whose change notices are counted.

#include <QImage>
#include <memory>
#include <string>

#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/ModelHost.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"

namespace vl::test {

class CountingHost : public ModelHost {
 public:
  void ProjectChanged(const TPrjData*) override { ++changes; }
  int changes = 0;
};

// Installs a counting host for its lifetime.
class ScopedCountingHost {
 public:
  ScopedCountingHost() : previous_(InstallModelHost(&host)) {}
  ~ScopedCountingHost() { InstallModelHost(previous_); }
  CountingHost host;

 private:
  ModelHost* previous_;
};

struct SmallProject {
  SmallProject() {
    project.SetFrameWidth(200);
    project.SetFrameHeight(150);
    project.SetNotifyChanges(true);
  }
  // A template slide; with objects, it has the background and its border.
  TSlideNodeData* AddSlide(bool withObjects) {
    std::unique_ptr<TSlideNodeData> node =
        withObjects ? std::make_unique<TSlideNodeData>(project.Settings.get(), true)
                    : std::make_unique<TSlideNodeData>(project.Settings.get(), true,
                                                       TFrameNodeData::TWithoutObjects{});
    TSlideNodeData* slide = node.get();
    project.AddNode(std::move(node));
    return slide;
  }
  TPrjDataSaved project;
};

// A PNG of one colour in a fresh folder.
inline std::string WritePng(const std::string& name, QRgb color) {
  QImage image(16, 12, QImage::Format_ARGB32);
  image.fill(color);
  const std::string file = (MakeTempDir("pictures") / name).string();
  image.save(QString::fromStdString(file));
  return file;
}

}  // namespace vl::test
