// The Files browser rebuild: a search, then the thumbnails made by worker threads and shown in the
// order of the view, cancelled by a new folder.
#include "editor/browsers/FilesView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QScrollBar>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "BrowserTestSupport.h"
#include "DamagedPictures.h"
#include "JpegFixtures.h"
#include "TestEnvironment.h"
#include "editor/base/JobLog_Prj.h"
#include "editor/browsers/IconGeometry.h"
#include "editor/browsers/NodeIconView.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/widgets/IdlePump.h"

namespace {

namespace fs = std::filesystem;

// 20 pictures, a truncated JPEG and a wave file.
fs::path MixedFolder(const std::string& hint) {
  const fs::path dir = vl::test::MakeTempDir(hint);
  for (int i = 0; i < 20; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%02d.jpg", i);
    vl::test::WriteJpeg(dir / name, 320, 240, 0xFF000000u | static_cast<std::uint32_t>(i * 0x0A0B0C));
  }
  vl::test::WriteJpeg(dir / "q-truncated.jpg", 320, 240);
  const std::string bytes = vl::test::ReadFileBytes(dir / "q-truncated.jpg");
  vl::test::WriteFileBytes(dir / "q-truncated.jpg", bytes.substr(0, bytes.size() / 3));
  vl::test::WriteFileBytes(dir / "r-sound.wav", "RIFF\x24\0\0\0WAVEfmt ");
  vl::test::WriteFileBytes(dir / "notes.txt", "not shown");
  return dir;
}

// Holds the decoding threads that reach Pass until Open.
class Gate {
 public:
  void Pass() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Waiting() {
    const std::lock_guard lock(mutex_);
    return waiting_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int waiting_ = 0;
};

// Pictures and sounds by turns, as a folder of a trip holds them: "<prefix>-NN-K.ext" for group NN,
// its picture (K 1, a JPEG), a wave and a MIDI file (K 2, 3) made on this thread, and two more pictures
// (K 4 a JPEG, K 5 a BMP). Each picture has a colour of its own, returned by file name.
std::map<std::string, QColor> InterleavedFolder(const fs::path& dir, const std::string& prefix, int groups) {
  std::map<std::string, QColor> colours;
  const int pictures = groups * 3;
  int k = 0;
  const auto picture = [&](const std::string& name, bool jpeg) {
    // Hues 360 / pictures apart: neighbours differ by far more than a JPEG's error.
    const QColor colour = QColor::fromHsv(k++ * 360 / pictures, 255, 220);
    if (jpeg)
      vl::test::WriteJpeg(dir / name, 160, 120, colour.rgba());
    else
      vl::test::WriteBmp(dir / name, 160, 120, colour.rgba());
    colours[name] = colour;
  };
  for (int g = 0; g < groups; ++g) {
    char stem[64];
    std::snprintf(stem, sizeof stem, "%s-%02d-", prefix.c_str(), g);
    picture(std::string(stem) + "1.jpg", true);
    vl::test::WriteFileBytes(dir / (std::string(stem) + "2.wav"), "RIFF\x24\0\0\0WAVEfmt ");
    vl::test::WriteFileBytes(dir / (std::string(stem) + "3.mid"),
                             std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14));
    picture(std::string(stem) + "4.jpg", true);
    picture(std::string(stem) + "5.bmp", false);
  }
  return colours;
}

// The colour drawn in the middle of the item's picture area, as the user sees it.
QColor DrawnColour(TVLNodeIconView& item) {
  const QImage drawn = item.grab().toImage();
  return drawn.pixelColor(item.Layout().Picture.center());
}

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
         std::abs(a.blue() - b.blue()) <= 12;
}

class FilesViewTest : public testing::Test {
 protected:
  FilesViewTest() {
    view.resize(200, 300);
    view.show();
    pump.SetHandler([this] {
      if (!holdPasses) view.IdleStep();
    });
    view.OnIdleWorkPending = [this] { pump.Kick(); };
  }
  ~FilesViewTest() override {
    // A test that failed while a decoder was held lets it go before the view waits for it.
    gate.Open();
  }
  // Serves events (the pump's passes, the workers' wake-ups) until the condition holds. Bounded by time,
  // not by turns: the passes come quickly, while a decode in the separate decoder process may not.
  template <class Condition>
  void WaitFor(Condition condition, const std::function<void()>& eachTurn = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
      if (eachTurn) eachTurn();
    }
    ASSERT_TRUE(condition());
  }
  void RunToEnd(const std::function<void()>& eachTurn = {}) {
    WaitFor([this] { return !view.IdleWorkActive(); }, eachTurn);
  }

  vl::test::ThumbnailRig rig;
  Gate gate;
  bool holdPasses = false;
  TFilesView view;
  vl::IdlePump pump;
};

TEST_F(FilesViewTest, EveryPictureGetsItsThumbnailOffThisThreadAndFilesReadyComesBack) {
  const fs::path dir = MixedFolder("mixed");
  std::mutex mutex;
  std::set<QThread*> decoders;
  rig.BeforeDecode = [&](const std::string&) {
    const std::lock_guard lock(mutex);
    decoders.insert(QThread::currentThread());
  };
  int readyChanges = 0;
  view.FinderHandler().OnFilesReadyChanged = [&] { ++readyChanges; };
  EXPECT_TRUE(view.FinderHandler().FilesReady());
  view.SetFolder(dir.string(), false);
  ASSERT_TRUE(view.IdleWorkActive());

  pump.RunPass();  // step 0: the search, no decoding
  EXPECT_EQ(rig.Decodes, 0);
  ASSERT_EQ(view.Count(), 22);  // the text file is not a supported type
  EXPECT_FALSE(view.FinderHandler().FilesReady());

  RunToEnd();
  EXPECT_TRUE(view.FinderHandler().FilesReady());
  EXPECT_EQ(readyChanges, 2);
  EXPECT_EQ(rig.Decodes, 21);  // the wave file has no picture to decode
  for (int i = 0; i < 21; ++i) EXPECT_FALSE(view.Items(i)->Thumbnail().isNull()) << i;
  EXPECT_TRUE(view.Items(21)->Thumbnail().isNull());
  // The decoding ran on workers (the views refuse a thumbnail set on any thread but theirs).
  EXPECT_FALSE(decoders.empty());
  EXPECT_EQ(decoders.count(QCoreApplication::instance()->thread()), 0u);
}

TEST_F(FilesViewTest, AFolderChangeCancelsTheRunningWork) {
  const fs::path first = MixedFolder("first");
  const fs::path second = vl::test::MakeTempDir("second");
  vl::test::WriteJpeg(second / "a.jpg", 320, 240);
  vl::test::WriteJpeg(second / "b.jpg", 320, 240);
  vl::browsers::Thumbnails().Threads = 1;
  rig.BeforeDecode = [&](const std::string& path) {
    if (fs::path(path).parent_path() == first) gate.Pass();
  };
  view.SetFolder(first.string(), false);
  // The search, then the first picture held in its decoder with more queued behind it.
  WaitFor([&] { return gate.Waiting() == 1; });

  view.SetFolder(second.string(), false);
  gate.Open();
  RunToEnd();
  // The held picture finished unseen; none of the queued ones was decoded.
  EXPECT_EQ(rig.Decodes, 3);
  ASSERT_EQ(view.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(fs::path(view.Items(i)->GetMediaFilePath()).parent_path(), second);
    EXPECT_FALSE(view.Items(i)->Thumbnail().isNull());
  }
  EXPECT_TRUE(view.FinderHandler().FilesReady());
}

TEST_F(FilesViewTest, ThumbnailsAppearFromTheFirstItemInViewDownThenTheItemsAbove) {
  const fs::path dir = vl::test::MakeTempDir("order");
  for (int i = 0; i < 30; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%02d.jpg", i);
    vl::test::WriteJpeg(dir / name, 40, 30);
  }
  vl::browsers::Thumbnails().Threads = 3;
  const std::string firstInView = (dir / "p10.jpg").string();
  // The first item in view takes long: the ones after it are done first but must wait for it.
  rig.BeforeDecode = [&](const std::string& path) {
    if (path == firstInView) gate.Pass();
  };
  view.SetFolder(dir.string(), false);
  pump.RunPass();  // the search
  ASSERT_EQ(view.Count(), 30);
  // The grid's layout settles before the view is scrolled, as it has when a person scrolls.
  holdPasses = true;
  QCoreApplication::processEvents();
  view.verticalScrollBar()->setValue(view.Items(10)->y());
  holdPasses = false;
  std::vector<int> order;
  for (int i = 10; i < 30; ++i) order.push_back(i);
  for (int i = 0; i < 10; ++i) order.push_back(i);
  const auto shownArePrefix = [&] {
    std::size_t shown = 0;
    while (shown < order.size() && !view.Items(order[shown])->Thumbnail().isNull()) ++shown;
    for (std::size_t k = shown; k < order.size(); ++k)
      ASSERT_TRUE(view.Items(order[k])->Thumbnail().isNull())
          << "item " << order[k] << " before " << order[shown];
  };
  WaitFor([&] { return gate.Waiting() == 1 && rig.Decodes >= 5; }, shownArePrefix);
  pump.RunPass();
  EXPECT_TRUE(view.Items(11)->Thumbnail().isNull()) << "shown before the item above it";

  gate.Open();
  RunToEnd(shownArePrefix);
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(view.Items(i)->Thumbnail().isNull()) << i;
}

// The thumbnail as the image machine of the main thread made it one file at a time.
vl::browsers::MadeThumbnail ThumbnailOfTheSharedMachine(const std::string& path, QSize view) {
  TGfxMachine& machine = GfxMachine();
  machine.ThumbnailMode = true;
  machine.LoadFromFile(path);
  machine.ThumbnailMode = false;
  vl::browsers::MadeThumbnail made;
  if (machine.LoadFailed || machine.Current == nullptr || machine.Current->Empty()) {
    if (machine.Current == nullptr || machine.Current->Empty())
      machine.SetCurrent(TGfxMachine::LoadErrorPicture("The picture is empty"));
    made.Failed = true;
    made.Picture = machine.CurrentAsBitmap();
    return made;
  }
  const QSize picture(machine.Current->Width(), machine.Current->Height());
  const bool jpeg = fs::path(path).extension() == ".jpg";
  const QSize full = jpeg ? QSize(machine.JpegWidth, machine.JpegHeight) : picture;
  const vl::browsers::ThumbnailFit fit = vl::browsers::FitThumbnail(picture, full, view);
  made.Scaled = fit.Scaled;
  if (fit.Size != picture) machine.Resize(fit.Size.width(), fit.Size.height(), false);
  made.Picture = machine.CurrentAsBitmap();
  return made;
}

TEST_F(FilesViewTest, TheWorkersThumbnailsAreThoseOfTheSharedMachine) {
  const fs::path dir = vl::test::MakeTempDir("same");
  vl::test::WriteFileBytes(dir / "a-photo.jpg", vl::test::RgbJpeg(vl::test::BusyPicture(1600, 1200)));
  vl::test::WriteFileBytes(
      dir / "b-turned.jpg",
      vl::test::WithExifOrientation(vl::test::RgbJpeg(vl::test::CornerMarkedPicture(1280, 960)), 6));
  vl::test::WriteFileBytes(dir / "c-small.png", vl::test::BusyPng());
  vl::test::WriteBmp(dir / "d-wide.bmp", 800, 300);
  vl::test::WriteFileBytes(dir / "e-cut.jpg", vl::test::CutShort(vl::test::BusyJpeg()));
  vl::test::WriteFileBytes(dir / "f-bad.png", "not a picture at all");
  vl::browsers::Thumbnails().Threads = 4;
  view.SetFolder(dir.string(), false);
  RunToEnd();
  ASSERT_EQ(view.Count(), 6);
  for (int i = 0; i < view.Count(); ++i) {
    const TVLNodeIconView& item = *view.Items(i);
    SCOPED_TRACE(item.CaptionText());
    const vl::browsers::MadeThumbnail reference =
        ThumbnailOfTheSharedMachine(item.GetMediaFilePath(), item.size());
    EXPECT_EQ(item.Thumbnail().size(), reference.Picture.size());
    EXPECT_TRUE(item.Thumbnail() == reference.Picture);
    EXPECT_EQ(item.Scaled(), reference.Scaled);
  }
  EXPECT_EQ(view.Items(1)->Thumbnail().height(), 120) << "the turned photo stands upright";
}

TEST_F(FilesViewTest, AFolderChangeDuringTheSearchStopsItAndTheNextPassSearchesTheNewFolder) {
  const fs::path first = MixedFolder("first");
  const fs::path second = vl::test::MakeTempDir("second");
  vl::test::WriteJpeg(second / "a.jpg", 320, 240);
  bool changed = false;
  // The search serves events; here the change arrives with the first file found.
  view.IsUsedInProject = [&](const std::string&) {
    if (!changed) view.SetFolder(second.string(), false);
    changed = true;
    return false;
  };
  view.SetFolder(first.string(), false);
  pump.RunPass();
  EXPECT_TRUE(changed);
  EXPECT_EQ(view.Step(), 0);  // the stopped search goes on to no thumbnails
  EXPECT_EQ(rig.Decodes, 0);
  RunToEnd();
  ASSERT_EQ(view.Count(), 1);
  EXPECT_EQ(fs::path(view.Items(0)->GetMediaFilePath()).parent_path(), second);
  EXPECT_EQ(rig.Decodes, 1);
}

TEST_F(FilesViewTest, DeletingSelectedItemsMovesTheirFilesToTheTrash) {
  const fs::path dir = vl::test::MakeTempDir("delete");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) vl::test::WriteJpeg(dir / name, 40, 30);
  view.SetFolder(dir.string(), false);
  RunToEnd();
  ASSERT_EQ(view.Count(), 4);
  view.SelectItem(1, true, Qt::NoModifier, false);
  view.SelectItem(2, true, Qt::ShiftModifier, false);
  EXPECT_TRUE(view.DeleteSelected(false));
  ASSERT_EQ(view.Count(), 2);
  EXPECT_FALSE(fs::exists(dir / "b.jpg"));
  EXPECT_FALSE(fs::exists(dir / "c.jpg"));
  EXPECT_TRUE(fs::exists(dir / "a.jpg"));
  // The next unselected item after them is current.
  EXPECT_EQ(fs::path(view.CurrentItem()->GetMediaFilePath()).filename(), "d.jpg");
  EXPECT_EQ(view.Items(1)->pos(), QPoint(5, 135));  // re-arranged into the gap
}

TEST_F(FilesViewTest, TheSameFolderKeepsItsScrollPositionAnotherStartsAtTheTop) {
  const fs::path dir = MixedFolder("scroll");
  const fs::path other = MixedFolder("other");
  view.SetFolder(dir.string(), false);
  RunToEnd();
  QScrollBar* bar = view.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 400);
  bar->setValue(400);

  view.SetFolder(dir.string(), false);
  RunToEnd();
  EXPECT_EQ(bar->value(), 400);

  view.SetFolder(other.string(), false);
  RunToEnd();
  EXPECT_EQ(bar->value(), 0);
}

}  // namespace

namespace {

// A folder change is traced in the job log from level 2, so a folder that hangs the browser shows up
// as an entry without its exit.
TEST_F(FilesViewTest, AFolderChangeIsTracedInTheJobLogFromLevelTwo) {
  const fs::path logFile = vl::test::AppDir() / "JobLog.txt";
  for (const std::uint8_t level : {std::uint8_t{1}, std::uint8_t{2}}) {
    fs::remove(logFile);
    PrjJobLog().FileName = logFile.string();
    PrjJobLog().Level = level;
    view.SetFolder(vl::test::MakeTempDir("trace").string(), false);
    const std::string text = fs::exists(logFile) ? vl::test::ReadFileBytes(logFile) : "";
    const bool entry =
        text.find("Proc entry: TParallelFilesFinderUpdateHandler.SetLocation") != std::string::npos;
    const bool exit =
        text.find("Proc exit: TParallelFilesFinderUpdateHandler.SetLocation") != std::string::npos;
    EXPECT_EQ(entry, level >= 2) << int(level);
    EXPECT_EQ(exit, level >= 2) << int(level);
  }
}

}  // namespace

namespace {

// Every item of the view: a picture shows its own colour, a sound its built-in picture.
void ExpectEachPictureDrawn(TFilesView& view, const std::map<std::string, QColor>& colours) {
  ASSERT_EQ(view.Count(), static_cast<int>(colours.size() * 5 / 3));
  for (int i = 0; i < view.Count(); ++i) {
    TVLNodeIconView& item = *view.Items(i);
    const std::string name = fs::path(item.GetMediaFilePath()).filename().string();
    const auto found = colours.find(name);
    if (found == colours.end()) continue;
    EXPECT_TRUE(Near(DrawnColour(item), found->second))
        << name << " drawn " << DrawnColour(item).name().toStdString() << ", its own "
        << found->second.name().toStdString();
  }
}

// A pass that takes the workers' finished pictures and stops at the second item made on this thread
// keeps the pictures behind it for the next pass: each is drawn, and the rebuild ends.
TEST_F(FilesViewTest, PicturesFinishedBehindTwoSoundsAreDrawnInTheNextPass) {
  const fs::path dir = vl::test::MakeTempDir("behind");
  const std::map<std::string, QColor> colours = InterleavedFolder(dir, "t", 2);
  vl::browsers::Thumbnails().Threads = 2;
  const std::string first = (dir / "t-00-1.jpg").string();
  const std::string afterSecond = (dir / "t-00-5.bmp").string();
  std::atomic<bool> secondDone{false};
  // The first picture waits in its worker while the other worker finishes the next picture.
  rig.BeforeDecode = [&](const std::string& path) {
    if (path == first) gate.Pass();
    if (path == afterSecond) secondDone = true;
  };
  int wakes = 0;
  view.OnIdleWorkPending = [&] {
    ++wakes;
    pump.Kick();
  };
  view.SetFolder(dir.string(), false);
  pump.RunPass();  // the search
  ASSERT_EQ(view.Count(), 10);
  holdPasses = true;
  view.IdleStep();  // the first requests
  WaitFor([&] { return gate.Waiting() == 1 && secondDone.load(); });
  wakes = 0;
  gate.Open();
  // The first picture is done and at the front: its wake-up comes.
  WaitFor([&] { return wakes > 0; });
  // One pass takes both finished pictures, draws the first, makes the wave here and stops at the MIDI
  // file.
  view.IdleStep();
  holdPasses = false;
  RunToEnd();
  EXPECT_TRUE(view.FinderHandler().FilesReady());
  ExpectEachPictureDrawn(view, colours);
}

// Rebuilt again and again, with the thumbnails read from the cache or made, in a row or with the
// folder changed in the middle of a rebuild: every picture is drawn and the rebuild ends each time.
TEST_F(FilesViewTest, InterleavedFoldersRebuiltManyTimesDrawEveryPicture) {
  const fs::path one = vl::test::MakeTempDir("one");
  const fs::path two = vl::test::MakeTempDir("two");
  std::map<std::string, QColor> colours[2] = {InterleavedFolder(one, "o", 4), InterleavedFolder(two, "w", 3)};
  const fs::path folders[2] = {one, two};
  vl::browsers::Thumbnails().Threads = 4;
  struct Case {
    const char* name;
    bool cached;        // the cache holds every thumbnail before
    bool changeMidway;  // a folder change arrives while the thumbnails are being made
  };
  const Case cases[] = {{"uncached in a row", false, false},
                        {"cached in a row", true, false},
                        {"uncached, folder changed midway", false, true},
                        {"cached, folder changed midway", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(rig.CacheFolder);
    if (c.cached) {
      for (const fs::path& folder : folders) {
        view.SetFolder(folder.string(), false);
        RunToEnd();
      }
    }
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(round);
      const int k = round % 2;
      if (c.changeMidway) holdPasses = true;
      view.SetFolder(folders[k].string(), false);
      if (c.changeMidway) {
        view.IdleStep();  // the search
        ASSERT_EQ(view.Step(), 1);
        view.IdleStep();  // the first thumbnails asked for, the first sound made
        view.SetFolder(folders[1 - k].string(), false);
        holdPasses = false;
      }
      RunToEnd();
      ASSERT_TRUE(view.FinderHandler().FilesReady());
      ExpectEachPictureDrawn(view, colours[c.changeMidway ? 1 - k : k]);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
