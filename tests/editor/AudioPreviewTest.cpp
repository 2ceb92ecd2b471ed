// The audio preview in the main window: a double click or View/Play on an audio item plays its file
// through the sound device (SDL's disk driver writes what it hears to a file), "Stop Playing" ends it
// and is enabled exactly while something plays, and a preview run or closing the window stops it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ScriptedDialogService.h"
#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "editor/app/StartUp_VL.h"
#include "editor/base/AudioPreview_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"

namespace fs = std::filesystem;
using vl::test::SoundKind;

namespace {

// The loudest sample the device has written so far (32-bit float frames).
float PeakWritten(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) return 0;
  const std::string bytes = vl::test::ReadFileBytes(file);
  const auto* samples = reinterpret_cast<const float*>(bytes.data());
  float peak = 0;
  for (size_t i = 0; i < bytes.size() / sizeof(float); ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

// The editor on a folder holding a ten-second tone and a tenth of a second of it, with the sound
// device writing to a file.
class SoundWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = vl::test::MakeTempDir("sounds");
    deviceFile_ = folder_.parent_path() / (folder_.filename().string() + "-device.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", deviceFile_.c_str(), 1);
    fs::copy_file(vl::test::WriteSound({SoundKind::Wav, 44100, 1, 441000, 440, 0.5}, "long.wav"),
                  folder_ / "long.wav");
    fs::copy_file(vl::test::WriteSound({SoundKind::Wav, 22050, 1, 2205, 440, 0.5}, "short.wav"),
                  folder_ / "short.wav");
    vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
    session_ = StartEditor();
    ASSERT_TRUE(Form().GoToFolder(folder_.string()));
    WaitForFiles(2);
  }

  void TearDown() override {
    session_.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  void WaitForFiles(int count) {
    TFilesView& files = *Form().FilesView;
    ASSERT_TRUE(vl::test::ServeUntil([&] {
      return files.Folder() == folder_.string() && files.Count() == count &&
             files.FinderHandler().FilesReady();
    }));
    FocusFiles();
  }

  void FocusFiles() {
    Form().activateWindow();
    Form().FilesView->setFocus();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return Form().IsBrowserActive(); }));
  }

  // Makes the named file the Files tab's current item and returns its view.
  TVLNodeIconView& Choose(const std::string& name) {
    TFilesView& files = *Form().FilesView;
    for (int i = 0; i < files.Count(); ++i) {
      if (fs::path(files.Items(i)->GetMediaFilePath()).filename() != name) continue;
      files.SelectItem(i, true, Qt::NoModifier, false);
      return *files.Items(i);
    }
    throw std::runtime_error("no item " + name);
  }

  // A double click on the item's picture, as a person makes it; the window answers it when the
  // event loop runs.
  static void DoubleClick(TVLNodeIconView& item) {
    const QPointF at(item.width() / 2.0, 5);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, item.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &click);
  }

  TMainForm& Form() { return session_->MainForm(); }
  TAudioPreview& Preview() { return Form().AudioPreview(); }
  QAction* Act(TCommandId id) { return Form().Actions->Action(id); }

  fs::path folder_, deviceFile_;
  std::unique_ptr<TEditorSession> session_;
};

TEST_F(SoundWindow, ADoubleClickPlaysTheSoundAndStopPlayingEndsIt) {
  EXPECT_FALSE(Act(TCommandId::StopPlayMidi)->isEnabled());
  DoubleClick(Choose("long.wav"));
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Preview().Playing(); }));
  EXPECT_TRUE(Act(TCommandId::StopPlayMidi)->isEnabled());
  // The tone reaches the device (amplitude 0.5, less a little for the mixer's headroom).
  ASSERT_TRUE(vl::test::ServeUntil([&] { return PeakWritten(deviceFile_) > 0.2f; }));

  Act(TCommandId::StopPlayMidi)->trigger();
  EXPECT_FALSE(Preview().Playing());
  EXPECT_FALSE(Act(TCommandId::StopPlayMidi)->isEnabled());
}

TEST_F(SoundWindow, APreviewThatEndsByItselfGreysStopPlayingOut) {
  Choose("short.wav");
  ASSERT_TRUE(Act(TCommandId::ViewThumbnail)->isEnabled());
  Act(TCommandId::ViewThumbnail)->trigger();
  ASSERT_TRUE(Preview().Playing());
  EXPECT_TRUE(Act(TCommandId::StopPlayMidi)->isEnabled());
  // Only the player's notice can tell the window: nobody else refreshes it here.
  EXPECT_TRUE(vl::test::ServeUntil([&] { return !Act(TCommandId::StopPlayMidi)->isEnabled(); }, 10));
  EXPECT_FALSE(Preview().Playing());
}

TEST_F(SoundWindow, ThePreviewRunAndClosingTheWindowStopThePreview) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  bool playedDuringRun = true;
  Form().PreviewRunner = [&](const std::string&, const std::vector<std::string>&) {
    playedDuringRun = Preview().Playing();
    return true;
  };
  Choose("long.wav");
  Act(TCommandId::ViewThumbnail)->trigger();
  ASSERT_TRUE(Preview().Playing());
  ASSERT_TRUE(Act(TCommandId::RunFolder)->isEnabled());
  Act(TCommandId::RunFolder)->trigger();
  EXPECT_FALSE(playedDuringRun) << ::testing::PrintToString(dialogs->MessageTexts());
  EXPECT_FALSE(Preview().Playing());

  FocusFiles();
  Choose("long.wav");
  Act(TCommandId::ViewThumbnail)->trigger();
  ASSERT_TRUE(Preview().Playing());
  ASSERT_TRUE(Form().close());
  EXPECT_FALSE(Preview().Playing());
}

TEST_F(SoundWindow, AFileThatCannotPlaySaysWhyAndStopsTheOneBefore) {
  vl::test::WriteFileBytes(folder_ / "broken.wav", "RIFF....WAVEjunk");
  Form().FilesView->Rebuild();
  WaitForFiles(3);
  Choose("long.wav");
  Act(TCommandId::ViewThumbnail)->trigger();
  ASSERT_TRUE(Preview().Playing());

  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  Choose("broken.wav");
  Act(TCommandId::ViewThumbnail)->trigger();
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("broken.wav"), std::string::npos) << dialogs->MessageTexts()[0];
  EXPECT_FALSE(Preview().Playing());
  EXPECT_FALSE(Act(TCommandId::StopPlayMidi)->isEnabled());
}

}  // namespace
