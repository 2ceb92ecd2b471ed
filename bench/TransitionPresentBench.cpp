// A full-screen blend transition at 1920x1080 presented to an offscreen window, the way the replayer
// shows a frame of a new size: the frame displayer's whole-screen path (the box's picture as the
// start, the effect drawn and each frame painted onto the window that covers the box).
//
// - BM_BlendRunOverScreen: one run of 1000 ms through the frame view's PlayOverParent, paced by the
//   runner's clock at up to 60 frames per second; the counter "fps" is the frames that reached the
//   window per second of the run (60 means the presentation keeps up), "start_ms" the time before
//   the first of them and "start_cpu_ms" the same as processor time (steadier on a busy machine).
//   The first of the five runs pays for fresh memory; the later ones reuse it.
// - BM_BlendRunOfObject: the same run for an object of the frame (a 1920x1080 background shown with
//   its own transition through the frame view's Play), presented by the frame host widget; "fps" as
//   above.
// - BM_ScreenPicture: the picture of the whole screen that such a run starts from.
// - BM_BlendFramePresented: one frame drawn and painted onto the same window without pacing: the
//   most frames per second the path can give.
// - BM_DrawImageBaseline: painting a ready 1920x1080 image onto a window of that size, the floor of
//   any presentation.
//
// Run with QT_QPA_PLATFORM=offscreen (set here when not given).

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "QtBenchMain.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjData_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "platform/Bitmap32.h"
#include "platform/effects/TransitionEffect.h"
#include "replayer/ui/ShowFrame_VLV.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFramesPerRun = 36;

vl::Bitmap32 MakePicture(int seed) {
  return vl::bench::TexturedPicture(kWidth, kHeight, seed);
}

class QuietView : public TShowView {
 public:
  void CreateDisplayer() override {}
  bool HasDisplayer() const override { return true; }
  void ShowOutro() override {}
  void HideOutro() override {}
  void CloseShow() override {}
  void SetSplashTimer(bool) override {}
  void SetOutroTimer(bool) override {}
  void SetCursorTimer(bool) override {}
  void SetScreenCursor(TShowCursor) override {}
  void Beep() override {}
  void ScrollBy(int) override {}
  int PageScrollStep() const override { return 0; }
  void AudioRampStep() override {}
  void SetChannelsFullVolume() override {}
  void StopAudio() override {}
  void Trace(const std::string&) override {}
  void HideWindow() override {}
  void Terminate() override {}
};

class QuietSettings : public TShowSettings {
 public:
  bool GetUseClicks() const override { return true; }
  bool GetUseTimeOut() const override { return false; }
  void SetUseTimeOut(bool) override {}
  int GetTimeOutSecs() const override { return 5; }
  void SetTimeOutSecs(int) override {}
};

// The processor time of the calling thread: unlike the wall clock, it does not count the time the
// thread waits for a processor on a busy machine.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts the paints of a window and when the first and the last of a run came.
class PaintCounter : public QObject {
 public:
  using Clock = std::chrono::steady_clock;
  int paints = 0;
  Clock::time_point first, last;
  double firstCpu = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      last = Clock::now();
      if (paints++ == 0) {
        first = last;
        firstCpu = ThreadCpuSeconds();
      }
    }
    return false;
  }
};

// A full-screen show window with one full-screen frame on it.
struct ScreenWithFrame {
  ScreenWithFrame() {
    form.resize(kWidth, kHeight);
    form.show();
    controller.State = TShowController::stShowing;
    controller.TransitionsChecked = false;
    displayer =
        std::make_unique<TFrameDisplayer>(form, controller, view, nullptr, vl::Point{kWidth, kHeight});
    node = std::make_unique<TFrameNodeData>(project.Settings.get(), true);
    node->SetFrameWidth(kWidth);
    node->SetFrameHeight(kHeight);
    node->Layout();
    dynamic_cast<TVLMediaObject*>(node->GetObject(0))->SetBkgColor(0x336699);
    vl::Bitmap32 frame(kWidth, kHeight, 0xFF000000u);
    node->Prepare(frame, 2);
    controller.SkipTransitions = true;
    displayer->Show(*node);
    overlay = displayer->ScrollBox->findChild<QWidget*>("TransitionOverlay");
  }
  ~ScreenWithFrame() { displayer.reset(); }

  QWidget form;
  QuietView view;
  QuietSettings settings;
  TShowController controller{view, settings};
  TPrjData project;
  std::unique_ptr<TFrameDisplayer> displayer;
  std::unique_ptr<TFrameNodeData> node;
  QWidget* overlay = nullptr;
};

ScreenWithFrame& Screen() {
  static ScreenWithFrame* screen = new ScreenWithFrame;  // lives until the process ends
  return *screen;
}

void BM_BlendRunOverScreen(benchmark::State& state) {
  ScreenWithFrame& s = Screen();
  const vl::Bitmap32 start = MakePicture(0);
  auto* background = dynamic_cast<TVLMediaObject*>(s.node->GetObject(0));
  double frames = 0, runSeconds = 0, startSeconds = 0, startCpuSeconds = 0;
  for (auto _ : state) {
    TWipeTransition transition;
    transition.Effect = vl::CreateEffect({vl::EffectFamily::Blend});
    transition.Duration = 1000;
    background->Hide();
    PaintCounter counter;
    s.overlay->installEventFilter(&counter);
    const auto begin = PaintCounter::Clock::now();
    const double beginCpu = ThreadCpuSeconds();
    s.displayer->View->PlayOverParent(transition, *background, start);
    s.overlay->removeEventFilter(&counter);
    frames += counter.paints - 1;
    runSeconds += std::chrono::duration<double>(counter.last - counter.first).count();
    startSeconds += std::chrono::duration<double>(counter.first - begin).count();
    startCpuSeconds += counter.firstCpu - beginCpu;
  }
  // Frames per second between the first and the last frame on the window, and the time before the
  // first (the screen's picture taken and the effect prepared), also as processor time ("start_cpu_ms",
  // the steadier figure on a busy machine).
  state.counters["fps"] = frames / runSeconds;
  state.counters["start_ms"] = 1000 * startSeconds / state.iterations();
  state.counters["start_cpu_ms"] = 1000 * startCpuSeconds / state.iterations();
}

// An object's own transition: the frame host widget presents the effect's canvas.
void BM_BlendRunOfObject(benchmark::State& state) {
  ScreenWithFrame& s = Screen();
  auto* background = dynamic_cast<TVLMediaObject*>(s.node->GetObject(0));
  QWidget& widget = s.displayer->ViewWidget();
  const vl::Rect area = vl::Rect::FromSize(0, 0, kWidth, kHeight);
  double frames = 0, runSeconds = 0;
  for (auto _ : state) {
    TWipeTransition transition;
    transition.Effect = vl::CreateEffect({vl::EffectFamily::Blend});
    transition.Duration = 1000;
    PaintCounter counter;
    widget.installEventFilter(&counter);
    s.displayer->View->Play(transition, *background, area);
    widget.removeEventFilter(&counter);
    frames += counter.paints - 1;
    runSeconds += std::chrono::duration<double>(counter.last - counter.first).count();
    QCoreApplication::processEvents();  // the repaint after the run
  }
  state.counters["fps"] = frames / runSeconds;
}

// The screen's picture, taken at the start of a whole-screen transition (and once more after the
// new frame shows).
void BM_ScreenPicture(benchmark::State& state) {
  ScreenWithFrame& s = Screen();
  for (auto _ : state) benchmark::DoNotOptimize(s.displayer->View->Surround->SurroundPicture());
}

// The overlay's own painting, frame by frame and without pacing.
class CanvasWindow : public QWidget {
 public:
  const vl::Bitmap32* canvas = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QImage view(reinterpret_cast<const uchar*>(canvas->Bits()), canvas->Width(), canvas->Height(),
                      canvas->Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), view, event->rect());
  }
};

void BM_BlendFramePresented(benchmark::State& state) {
  const vl::Bitmap32 oldPicture = MakePicture(0);
  const vl::Bitmap32 newPicture = MakePicture(99);
  auto effect = vl::CreateEffect({vl::EffectFamily::Blend});
  effect->Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  CanvasWindow window;
  window.setAttribute(Qt::WA_OpaquePaintEvent);
  window.canvas = &effect->Canvas();
  window.resize(kWidth, kHeight);
  window.show();
  int frame = 0;
  for (auto _ : state) {
    frame = frame % kFramesPerRun + 1;
    const vl::Rect changed = effect->DrawProgress(static_cast<double>(frame) / kFramesPerRun);
    window.repaint(changed.Left, changed.Top, changed.Width(), changed.Height());
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

class ImageWindow : public QWidget {
 public:
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image);
  }
};

void BM_DrawImageBaseline(benchmark::State& state) {
  ImageWindow window;
  window.setAttribute(Qt::WA_OpaquePaintEvent);
  window.image = MakePicture(5).ToQImage();
  window.resize(kWidth, kHeight);
  window.show();
  for (auto _ : state) {
    window.repaint();
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BlendRunOverScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BlendRunOfObject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScreenPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendFramePresented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vl::bench::RunQtBenchmarks(argc, argv);
  return 0;
}
