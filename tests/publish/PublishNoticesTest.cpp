// The notices a publishing run gives the user, per purpose, as the editor's host receives them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ModelHost.h"
#include "pool/Exceptions.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::PublishShow;
using vl::test::WriteFileBytes;

namespace {

using Notices = std::vector<std::pair<std::string, std::string>>;

// Records the notices the user could silence, with their ids, in the order they come.
class RecordingHost : public vl::ModelHost {
 public:
  RecordingHost() { previous_ = vl::InstallModelHost(this); }
  ~RecordingHost() override { vl::InstallModelHost(previous_); }
  void InformSilenceable(const std::string& id, const std::string& text) override {
    notices.emplace_back(id, text);
  }
  Notices notices;

 private:
  vl::ModelHost* previous_ = nullptr;
};

const std::string kImages =
    "Images in generated slides in the output are processed so they will not be larger than necessary in "
    "relation to the project frame size, set via the menu option: \"Project\", \"Edit Settings\". \r\n\r\nIf "
    "you only need to process graphics, use the output type option \"Graphics processing only\"";
const std::string kMidi =
    "The Midi music in the project cannot be replayed in the replayer and is not included in the results. "
    "\r\n(Tip: you can find software products to convert from midi to mp3).\r\n\r\n";
const std::string kFlat =
    "When outputting as HTML, all slides with text or image objects will be converted to flat images in the "
    "resulting output.\r\n\r\n";
const std::string kNoTransitions =
    "When outputting as HTML, there will be no transitions in the resulting output. This ensures the slide "
    "show can be displayed using any browser on any computer.\r\n\r\n";

TEST(PublishNotices, EachPurposeGivesItsOwnNotices) {
  struct Case {
    const char* what;
    std::uint8_t purpose;
    bool midi;
    std::function<void(TPrjVisitorOutput&)> arrange;
    Notices expected;
    int messageBoxes;  // errors shown besides the notices
  };
  const auto none = [](TPrjVisitorOutput&) {};
  const Case cases[] = {
      {"disk",
       TPrjVisitorOutput::PurposeDisk,
       true,
       none,
       {{"OutputImagesProcessed", kImages}, {"SlideShowOutputNotes", kMidi}},
       0},
      {"disk without music",
       TPrjVisitorOutput::PurposeDisk,
       false,
       none,
       {{"OutputImagesProcessed", kImages}},
       0},
      {"CD",
       TPrjVisitorOutput::PurposeCD,
       true,
       none,
       {{"OutputImagesProcessed", kImages}, {"SlideShowOutputNotes", kMidi}},
       0},
      {"HTML keeps the music",
       TPrjVisitorOutput::PurposeHTML,
       true,
       none,
       {{"OutputImagesProcessed", kImages}, {"SlideShowOutputNotes", kFlat + kNoTransitions}},
       0},
      {"graphics processing",
       TPrjVisitorOutput::PurposeGraphics,
       true,
       none,
       {{"SlideShowOutputNotes", kMidi}},
       0},
      {"preview", TPrjVisitorOutput::PurposePreview, true, none, {}, 0},
      {"aborted",
       TPrjVisitorOutput::PurposeDisk,
       false,
       [](TPrjVisitorOutput& v) {
         v.Settings.ColourDepth = 0;
         v.Settings.ColourReduction = 2;  // a user palette without its picture
       },
       {{"OutputImagesProcessed", kImages}, {"SlideShowOutputAborted", "Slide show output aborted"}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vl::test::ScopedScriptedDialogs dialogs;
    for (int i = 0; i < c.messageBoxes; ++i) dialogs->AnswerMessage(vl::ModalResult::OK);
    RecordingHost host;
    PublishShow show;
    // The HTML pages' navigation pictures.
    for (const char* name : {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"})
      WriteFileBytes(vl::test::AppDir() / "Elements" / name, "GIF89a");
    show.Picture("beach.jpg", 64, 48, 0x3366CC, "JPG");
    show.Picture("bg.bmp", 64, 48, 0x228822, "BMP");
    WriteFileBytes(show.dir / "tune.mid", "MThd");
    show.AddImage("beach.jpg");
    show.AddFrame("bg.bmp");
    if (c.midi) show.AddAudio("tune.mid");
    show.Save();
    auto visitor = show.Visitor(c.purpose, MakeTempDir("dest"));
    c.arrange(*visitor);

    EXPECT_EQ(visitor->Run(false), c.messageBoxes == 0);

    EXPECT_EQ(host.notices, c.expected);
    EXPECT_EQ(static_cast<int>(dialogs->MessageTexts().size()), c.messageBoxes);
  }
}

}  // namespace
