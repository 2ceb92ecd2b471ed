// What a "Go" and a "Close" of the output wizard do, without the wizard: publishing with the settings
// as given and remembering what "Test Result" plays, and writing back only the settings that changed.
#include "editor/viewers/OutputRun_VL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CancelledProgress.h"
#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "publish/OutputProgress.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace {

namespace fs = std::filesystem;
using vl::ModalResult;
using vl::output::TOutputValues;

struct Show {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;

  Show() {
    show.Picture("Photo.JPG", 64, 48, 0x336699u, "JPG");
    show.AddImage("Photo.JPG");
    show.Save();
  }
  TPublishSettings Settings(const fs::path& dest) const {
    TPublishSettings settings;
    settings.DestFolder = dest.string();
    settings.IncludePlayer = true;
    return settings;
  }
};

TEST(OutputRun, ARunGetsTheSettingsAsGivenAndRemembersWhatTestResultPlays) {
  Show s;
  TOutputRun run;
  const fs::path dest = vl::test::MakeTempDir("dest");
  TPublishSettings settings = s.Settings(dest);
  settings.MinDigits = 4;
  settings.HTML.ExitLink = "../up.html";
  std::vector<TPublishSettings> seen;
  run.OnSetUp = [&](TPrjVisitorOutput& visitor) { seen.push_back(visitor.Settings); };
  EXPECT_FALSE(run.HasResult());

  EXPECT_EQ(run.Publish(*s.show.project, settings, nullptr), TOutputRun::TOutcome::Done);
  EXPECT_EQ(seen, std::vector<TPublishSettings>{settings});
  ASSERT_TRUE(run.HasResult());
  EXPECT_EQ(run.TestResult().Purpose, TPrjVisitorOutput::PurposeDisk);
  EXPECT_EQ(run.TestResult().Program, (dest / "Start.exe").string());
  EXPECT_EQ(run.TestResult().Arguments, std::vector<std::string>{(dest / "AUTOSHOW.VLP").string()});
  EXPECT_EQ(run.TestResult().Folder, dest.string());
  EXPECT_TRUE(fs::exists(dest / "Slide0001.JPG"));
}

TEST(OutputRun, AFailedRunKeepsTheOutputBeforeAndAStoppedOneLeavesNothingToTest) {
  Show s;
  TOutputRun run;
  const fs::path first = vl::test::MakeTempDir("first");
  ASSERT_EQ(run.Publish(*s.show.project, s.Settings(first), nullptr), TOutputRun::TOutcome::Done);

  // A logo that is not there fails the run.
  TPropValueList& settings = *s.show.project->Settings;
  settings.ValueByName("UseCustomLogo")->SetBool(true);
  settings.ValueByName("LogoImageFileName")->SetString((s.show.dir / "gone.png").string());
  s.dialogs->AnswerMessage(ModalResult::OK);  // the failure
  EXPECT_EQ(run.Publish(*s.show.project, s.Settings(vl::test::MakeTempDir("second")), nullptr),
            TOutputRun::TOutcome::Failed);
  settings.ValueByName("UseCustomLogo")->SetBool(false);
  ASSERT_TRUE(run.HasResult());
  EXPECT_EQ(run.TestResult().Folder, first.string());

  vl::test::CancelledProgress cancel;
  EXPECT_EQ(run.Publish(*s.show.project, s.Settings(vl::test::MakeTempDir("third")), &cancel),
            TOutputRun::TOutcome::Stopped);
  EXPECT_FALSE(run.HasResult());
  EXPECT_EQ(s.dialogs->PendingAnswers(), 0u);
}

TEST(OutputRun, OnlyAChangedSettingIsWrittenAndMakesAnUndoStep) {
  Show s;
  // The editor writes the settings inside an edit of the project's document, as the Output command
  // does: the step is kept only when the project's written form changed.
  TProjectDocument document;
  document.FileName = s.show.project->FileName;
  document.ReplaceProject(std::move(s.show.project));
  TOutputRun run;
  const auto save = [&](const TOutputValues& values) {
    const TProjectEdit edit = document.Edit(ProjectCaption("Output..."));
    return run.SaveToProject(document.Project(), values);
  };
  const int scale = document.Project().GetScalePct();
  const bool navigator = document.Project().GetNavigatorVisible();
  const double aspectW = document.Project().Settings->ValueByName("AspectW")->GetFloat();
  const int alternateTextType = document.Project().GetAlternateTextType();
  TOutputValues values;
  values.ScalePct = "50";
  values.NavigatorVisible = !navigator;
  values.AspectW = 1.5;
  values.AlternateTextType = 2;
  ASSERT_NE(scale, 50);
  ASSERT_NE(aspectW, 1.5);
  ASSERT_NE(alternateTextType, 2);
  document.Project().SetModified(false);

  EXPECT_TRUE(save(values));
  EXPECT_TRUE(document.Project().IsModified());
  EXPECT_EQ(document.Project().GetScalePct(), 50);
  EXPECT_EQ(document.Project().GetNavigatorVisible(), values.NavigatorVisible);
  EXPECT_EQ(document.Project().Settings->ValueByName("AspectW")->GetFloat(), 1.5);
  EXPECT_EQ(document.Project().GetAlternateTextType(), 2);
  EXPECT_EQ(document.UndoDescription(), "'Project -> Output'");
  // Nothing was written before the step was taken: its Undo brings every old setting back.
  document.Undo();
  EXPECT_EQ(document.Project().GetScalePct(), scale);
  EXPECT_EQ(document.Project().GetNavigatorVisible(), navigator);
  EXPECT_EQ(document.Project().Settings->ValueByName("AspectW")->GetFloat(), aspectW);
  EXPECT_EQ(document.Project().GetAlternateTextType(), alternateTextType);

  // The same values again, a size that is no number and no alternate text type change nothing.
  EXPECT_TRUE(save(values));
  document.ClearUndo();
  document.Project().SetModified(false);
  const std::string written = ProjectText(document.Project());
  values.MaxWidth = "wide";
  values.AlternateTextType = std::nullopt;
  EXPECT_FALSE(save(values));
  EXPECT_FALSE(document.Project().IsModified());
  EXPECT_FALSE(document.CanUndo());
  EXPECT_EQ(ProjectText(document.Project()), written);
  EXPECT_EQ(document.Project().GetAlternateTextType(), 2);
}

}  // namespace
