#pragma once
// Effects for tests that record what they are asked to draw.

#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/effects/TransitionEffect.h"

namespace vl::test {

// Incremental: frame f copies column f - 1 of the area from the new picture.
class RecordingFrameEffect : public TransitionEffect {
 public:
  explicit RecordingFrameEffect(int frames) : frames_(frames) {}
  std::string Description() const override { return "frames"; }
  bool IsIncremental() const override { return true; }
  int FrameCount() const override { return frames_; }

  std::vector<int> drawn;
  int finished = 0;

 protected:
  Rect OnDrawFrame(int frame) override {
    drawn.push_back(frame);
    const int x = Area().Left + frame - 1;
    return CopyFromNew({x, Area().Top, x + 1, Area().Bottom});
  }
  void OnFinish() override { ++finished; }

 private:
  int frames_;
};

// By progress: records each progress and shows the new picture from progress 1 on.
class RecordingProgressEffect : public TransitionEffect {
 public:
  std::string Description() const override { return "progress"; }

  std::vector<double> drawn;
  int finished = 0;

 protected:
  Rect OnDrawProgress(double progress) override {
    drawn.push_back(progress);
    return Area();
  }
  void OnFinish() override { ++finished; }
};

}  // namespace vl::test
