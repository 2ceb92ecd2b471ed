// The output wizard's rules: the checks before publishing in the order the user meets them, the
// JPEG quality list, the pages of each output type, the settings publishing runs with, and the
// Linux meaning of drives, CDs and roots.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "editor/viewers/OutputRules_VL.h"
#include "editor/viewers/OutputSummary_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "publish/ReplayerBundle.h"

namespace {

namespace fs = std::filesystem;
using namespace vl::output;

// A baseline that passes every check: a full destination path, a scale of 100 inside its range,
// and max sizes of 800x600 that are at or above the 100x100 min sizes. Each case below starts from
// it and breaks only what it tests.
TOutputValues ValidValues() {
  TOutputValues v;
  v.Destination = "/shows/Trip";
  v.ScalePct = "100";
  v.MaxWidth = "800";
  v.MaxHeight = "600";
  v.MinWidth = "100";
  v.MinHeight = "100";
  return v;
}

// Each case breaks one check. Most also break a check that comes later, so the single message
// reported shows which check runs first. Questions are answered from a script, and their count is
// checked.
TEST(OutputRules, ValidationRunsItsChecksInOrderAndStopsAtTheFirstFailure) {
  // The text the test expects for the overwrite question. It is asked when the folder exists and
  // the destination is not on an optical disc.
  constexpr const char* kExists =
      "Warning: The destination folder \"/shows/Trip\" exists and may hold some of your files already.\r\n"
      "Existing files in the folder will be overridden, without any further warning. Continue?";
  // The change edits the baseline values and the destination facts. The answers feed the question
  // callback in turn. The message, control and count give the outcome the case expects.
  struct Case {
    const char* what;
    // A plain function pointer is enough because every case's lambda captures nothing.
    void (*change)(TOutputValues&, TDestinationFacts&);
    std::vector<bool> answers;  // Yes/No, in the order the questions come
    std::string message;        // "" and control "" for a pass
    std::string control;
    size_t questions;  // how many questions were asked
  };
  // Cases are listed in the order ValidateSettings runs its checks, from the destination, through
  // the alternate text type and the scale, to the widths and then the heights.
  const Case cases[] = {
      {"all fine", [](TOutputValues&, TDestinationFacts&) {}, {}, "", "", 0},
      {"an empty destination comes first",
       [](TOutputValues& v, TDestinationFacts&) {
         // The scale "x" would also fail, but only the blank destination is reported. The
         // destination check comes before the scale check.
         v.Destination = "";
         v.ScalePct = "x";
       },
       {},
       "The \"Destination\" field was left blank. The path has now automatically been filled in.\r\nEdit the "
       "path if needed, then press [Go] again.",
       "DestPathEdit",
       0},
      {"a relative path is no full path, before the CD question",
       [](TOutputValues& v, TDestinationFacts& f) {
         // The relative path fails before any question is asked. The count stays 0 even though the
         // disc flag is set.
         v.Destination = "shows/Trip";
         f.OnOpticalDisc = true;
       },
       {},
       "You must specify a full path for the destination",
       "DestPathEdit",
       0},
      {"on a CD, abort: yes",
       [](TOutputValues&, TDestinationFacts& f) {
         // Answering yes to the disc question ends validation after one question. The message is
         // empty but the control is set, so Passed is false, and the overwrite question is never
         // reached.
         f.OnOpticalDisc = true;
         f.Exists = true;
       },
       {true},
       "",
       "DestPathEdit",
       1},
      {"on a CD, abort: no; the folder exists, continue: no",
       [](TOutputValues&, TDestinationFacts& f) {
         // Answering no to the disc question goes on to the overwrite question. Answering no there
         // also stops on DestPathEdit, after two questions in all.
         f.OnOpticalDisc = true;
         f.Exists = true;
       },
       {false, false},
       "",
       "DestPathEdit",
       2},
      {"the folder exists, continue: yes; HTML without alternate text type",
       [](TOutputValues& v, TDestinationFacts& f) {
         // Yes to the overwrite question lets validation go on. With purpose 2 and no alternate
         // text type, that check fails before the scale of 0 is looked at.
         f.Exists = true;
         v.Purpose = 2;
         v.AlternateTextType.reset();
         v.ScalePct = "0";
       },
       {true},
       "Alternate text type must be specified",
       "AlternateTextGroup",
       1},
      {"no alternate text type matters only for HTML",
       [](TOutputValues& v, TDestinationFacts&) { v.AlternateTextType.reset(); },
       {},
       "",
       "",
       0},
      {"a scale that is no number",
       [](TOutputValues& v, TDestinationFacts&) {
         // Text that is not a whole number fails on the scale before the max width of 0 is
         // checked.
         v.ScalePct = "1OO";
         v.MaxWidth = "0";
       },
       {},
       "% must be a whole number",
       "ScalePctEdit",
       0},
      {"scale 0",
       [](TOutputValues& v, TDestinationFacts&) { v.ScalePct = "0"; },
       {},
       "% must be larger than 0",
       "ScalePctEdit",
       0},
      {"scale 10000",
       [](TOutputValues& v, TDestinationFacts&) { v.ScalePct = "10000"; },
       {},
       "% must be less than 10000",
       "ScalePctEdit",
       0},
      {"max width 0, before min width",
       [](TOutputValues& v, TDestinationFacts&) {
         // Both widths are 0, but the max width is reported first.
         v.MaxWidth = "0";
         v.MinWidth = "0";
       },
       {},
       "Max. width must be larger than 0",
       "MaxWidthEdit",
       0},
      {"max width is no number",
       [](TOutputValues& v, TDestinationFacts&) { v.MaxWidth = "wide"; },
       {},
       "Max. width must be a whole number",
       "MaxWidthEdit",
       0},
      {"max width 100000",
       [](TOutputValues& v, TDestinationFacts&) { v.MaxWidth = "100000"; },
       {},
       "Max. width must be less than 100000",
       "MaxWidthEdit",
       0},
      {"max sizes are not read when off",
       [](TOutputValues& v, TDestinationFacts&) {
         // With max sizes off, a blank max width and a negative max height both pass, so those
         // fields are not parsed.
         v.UseMaxSize = false;
         v.MaxWidth = "";
         v.MaxHeight = "-3";
       },
       {},
       "",
       "",
       0},
      {"min width 0",
       [](TOutputValues& v, TDestinationFacts&) { v.MinWidth = "0"; },
       {},
       "Min. width must be larger than 0",
       "MinWidthEdit",
       0},
      {"min width above max width, both on, before the heights",
       [](TOutputValues& v, TDestinationFacts&) {
         // The width comparison fails before the max height of 0 is checked, so widths are checked
         // before heights.
         v.MinWidth = "900";
         v.MaxHeight = "0";
       },
       {},
       "Max. width must be greater than or equal to min. width",
       "MaxWidthEdit",
       0},
      {"min width above max width with max off",
       [](TOutputValues& v, TDestinationFacts&) {
         // The min/max width comparison applies only when both limits are on.
         v.MinWidth = "900";
         v.UseMaxSize = false;
       },
       {},
       "",
       "",
       0},
      {"min width above max width with min off",
       [](TOutputValues& v, TDestinationFacts&) {
         v.MinWidth = "900";
         v.UseMinSize = false;
       },
       {},
       "",
       "",
       0},
      {"max height 0",
       [](TOutputValues& v, TDestinationFacts&) { v.MaxHeight = "0"; },
       {},
       "Max. height must be larger than 0",
       "MaxHeightEdit",
       0},
      {"min height 100000",
       [](TOutputValues& v, TDestinationFacts&) { v.MinHeight = "100000"; },
       {},
       "Min. height must be less than 100000",
       "MinHeightEdit",
       0},
      {"min height above max height",
       [](TOutputValues& v, TDestinationFacts&) { v.MinHeight = "601"; },
       {},
       "Max. height  must be greater than or equal to min. height",
       "MaxHeightEdit",
       0},
  };
  // SCOPED_TRACE tags each failing expectation with the case's name, because the cases share one
  // loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TOutputValues values = ValidValues();
    TDestinationFacts facts;
    // Fresh values and default facts for each case, so no case's change carries into the next one.
    c.change(values, facts);
    std::vector<TQuestion> asked;
    const TCheckResult result = ValidateSettings(
        values, facts,
        [&](const TQuestion& q) {
          asked.push_back(q);
          // The nth question gets the nth scripted answer, and gets false once the script runs
          // out. With {false, false}, both the disc and overwrite questions are refused.
          return asked.size() <= c.answers.size() && c.answers[asked.size() - 1];
        },
        "/home/ann");
    // A pass is exactly a result with no control. That is why an aborted run, with an empty
    // message but a control set, counts as failed.
    EXPECT_EQ(result.Passed, c.control.empty());
    EXPECT_EQ(result.Message, c.message);
    EXPECT_EQ(result.Control, c.control);
    EXPECT_EQ(asked.size(), c.questions);
    // This applies only to the "exists, continue: yes" case. There the last question must be the
    // overwrite text and must be one the user can silence. The disc cases are skipped because
    // their last question may differ.
    if (facts.Exists && !facts.OnOpticalDisc && !asked.empty()) {
      EXPECT_EQ(asked.back().Text, kExists);
      EXPECT_TRUE(asked.back().Suppressible);
    }
  }
}

// The home folder is given with a trailing slash, and the default name is still joined with a
// single separator.
TEST(OutputRules, AnEmptyDestinationBecomesTheDefaultInHome) {
  TOutputValues values = ValidValues();
  values.Destination = "";
  const TCheckResult result = ValidateSettings(
      values, {}, [](const TQuestion&) { return true; }, "/home/ann/");
  ASSERT_TRUE(result.NewDestination.has_value());
  EXPECT_EQ(*result.NewDestination, "/home/ann/No Name Slide Show");
}

// The folder exists and holds a project file, yet only one question is asked, so this question
// replaces the plain overwrite question. Refusing it fails validation, and the question cannot be
// suppressed.
TEST(OutputRules, ADestinationHoldingTheProjectsFilesAsksItsOwnQuestionThatCannotBeSilenced) {
  TDestinationFacts facts;
  facts.Exists = true;
  facts.ProjectFiles = {"/shows/Trip/a.jpg"};
  std::vector<TQuestion> asked;
  const TCheckResult result = ValidateSettings(
      ValidValues(), facts,
      [&](const TQuestion& q) {
        asked.push_back(q);
        return false;
      },
      "/home/ann");
  EXPECT_FALSE(result.Passed);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].Suppressible);
  EXPECT_NE(asked[0].Text.find("holds files of this project, such as \"/shows/Trip/a.jpg\""),
            std::string::npos)
      << asked[0].Text;
}

// Five list entries (30, 50, 70, 90, 100). A quality maps to the first entry at or above it: 31
// and 50 go to index 1, 51 goes to index 2, and 0 goes to index 0. Each entry maps back to its own
// index.
TEST(OutputRules, QualityListMatchesQualities) {
  const std::pair<int, int> qualityToIndex[] = {{0, 0},  {30, 0}, {31, 1}, {50, 1}, {51, 2},
                                                {70, 2}, {71, 3}, {90, 3}, {91, 4}, {100, 4}};
  for (const auto& [quality, index] : qualityToIndex) EXPECT_EQ(IndexOfQuality(quality), index) << quality;
  const int qualities[] = {30, 50, 70, 90, 100};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(QualityOfIndex(i), qualities[i]);
    EXPECT_EQ(IndexOfQuality(QualityOfIndex(i)), i);
  }
}

// VisiblePages gives nine flags per purpose, in the column order of the header row. No purpose
// shows the install page. Only purpose 1 shows the CD page, and only purpose 2 shows the Internet
// and navigator pages.
TEST(OutputRules, EachOutputTypeShowsItsPages) {
  //                          Graph Repl  Inst   CD     Inet   Asp   Scal  Nav    Adv
  const std::vector<bool> expected[] = {{true, true, false, false, false, true, true, false, true},
                                        {true, true, false, true, false, true, true, false, true},
                                        {true, false, false, false, true, true, true, true, true},
                                        {true, false, false, false, false, true, true, false, true}};
  for (int purpose = 0; purpose < 4; ++purpose)
    EXPECT_EQ(VisiblePages(purpose), expected[purpose]) << purpose;
}

// The pair is (format, depth) as publishing takes it. JPEG gives {2, 2} whatever the flag. GIF
// gives depth 0. BMP gives depth 0 only when the flag is true, and 2 otherwise.
TEST(OutputRules, FormatButtonsGivePublishingsFormatAndDepth) {
  EXPECT_EQ(FormatAndDepth(FormatButton::GIF, true), (FormatChoice{1, 0}));
  EXPECT_EQ(FormatAndDepth(FormatButton::JPEG, false), (FormatChoice{2, 2}));
  EXPECT_EQ(FormatAndDepth(FormatButton::JPEG, true), (FormatChoice{2, 2}));
  EXPECT_EQ(FormatAndDepth(FormatButton::BMP, true), (FormatChoice{0, 0}));
  EXPECT_EQ(FormatAndDepth(FormatButton::BMP, false), (FormatChoice{0, 2}));
}

// IncludePlayer and Autorun follow the purpose. Purposes 0 and 1 include the player, only 1
// autoruns, and 2 and 3 do neither. Single file changes neither of them.
TEST(OutputRules, PublishSettingsForEachPurposeAndSingleFile) {
  struct Case {
    int purpose;
    bool singleFile;
    bool includePlayer, autorun;  // what publishing gets
  };
  const Case cases[] = {{0, false, true, false},  {1, false, true, true}, {2, false, false, false},
                        {3, false, false, false}, {0, true, true, false}, {1, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.purpose) + (c.singleFile ? " single file" : ""));
    TOutputValues v = ValidValues();
    v.Purpose = c.purpose;
    v.SingleFile = c.singleFile;
    v.Destination = "/shows/Trip/";
    v.Format = FormatButton::BMP;
    v.FewColours = true;
    v.ColourReduction = 1;
    v.QualityIndex = 1;
    v.KeepNames = true;
    v.MinDigits = 4;
    v.PreventGfxChange = true;
    v.DisplayIconText = true;
    // The expected settings start from the baseline's mapping, so only the fields set below may
    // differ from it.
    TPublishSettings expected = PublishSettings(ValidValues());
    expected.Purpose = static_cast<std::uint8_t>(c.purpose);
    // The trailing separator of "/shows/Trip/" is removed.
    expected.DestFolder = "/shows/Trip";
    expected.IncludePlayer = c.includePlayer;
    expected.Autorun = c.autorun;
    expected.Format = 0;
    expected.ColourDepth = 0;
    expected.ColourReduction = 1;
    // Quality index 1 maps to a JPEG quality of 50, following the five-entry list.
    expected.JpegQuality = 50;
    expected.DisplayIconTextInMenus = true;
    expected.KeepSourceNames = true;
    expected.SingleFile = c.singleFile;
    expected.MinDigits = 4;
    expected.PreventGfxChange = true;
    EXPECT_EQ(PublishSettings(v), expected);
  }
  // The wizard's own player and autorun switches, when off, win over purpose 1, which would
  // otherwise turn both on.
  TOutputValues v = ValidValues();
  v.IncludePlayer = false;
  v.Autorun = false;
  v.Purpose = 1;
  EXPECT_FALSE(PublishSettings(v).IncludePlayer);
  EXPECT_FALSE(PublishSettings(v).Autorun);
}

// Every setting a run gets from the wizard: first what the wizard's defaults give, then each value
// changed on its own, which must change that setting and no other.
TEST(OutputRules, EveryWizardValueReachesItsPublishSetting) {
  const TPublishSettings defaults = PublishSettings(TOutputValues{});
  // A default-built TPublishSettings, with the five fields changed where the wizard's defaults
  // differ. Equality then proves that every other field keeps the run's own default.
  TPublishSettings expected;      // the run's own defaults ...
  expected.IncludePlayer = true;  // ... where the wizard's differ
  expected.Pictures.AspectW = 100;
  expected.Pictures.AspectH = 100;
  expected.Pictures.UseMaxSize = true;
  expected.Pictures.UseMinSize = true;
  EXPECT_EQ(defaults, expected);
  EXPECT_EQ(defaults.JobTitle, "Generating Slide Show");
  EXPECT_EQ(defaults.HTML.ExitLink, "../index.html");
  EXPECT_EQ(defaults.HTML.AlternateTextType, 0);
  EXPECT_EQ(defaults.MinDigits, 3);
  EXPECT_EQ(defaults.JpegQuality, 90);

  // The image is used only for its address. The row checks that the same pointer reaches the
  // settings.
  const QImage palette(4, 4, QImage::Format_Indexed8);
  struct Row {
    const char* value;
    std::function<void(TOutputValues&)> change;
    std::function<void(TPublishSettings&)> expect;
  };
  // Each row changes one value of a default TOutputValues. Its expect function edits the wizard's
  // default settings to what that change must give, and nothing else.
  const Row rows[] = {
      {"Purpose", [](TOutputValues& v) { v.Purpose = 2; },
       [](TPublishSettings& s) {
         // Purpose 2 also drops the player, so one value moves two settings.
         s.Purpose = 2;
         s.IncludePlayer = false;
       }},
      {"Destination", [](TOutputValues& v) { v.Destination = "/shows/Trip//"; },
       [](TPublishSettings& s) { s.DestFolder = "/shows/Trip"; }},
      {"Format", [](TOutputValues& v) { v.Format = FormatButton::GIF; },
       [](TPublishSettings& s) {
         // GIF sets the format and also forces depth 0.
         s.Format = 1;
         s.ColourDepth = 0;
       }},
      {"FewColours",
       [](TOutputValues& v) {
         // BMP with few colours gives format 0 and depth 0. With few colours off, BMP gives depth
         // 2.
         v.Format = FormatButton::BMP;
         v.FewColours = true;
       },
       [](TPublishSettings& s) {
         s.Format = 0;
         s.ColourDepth = 0;
       }},
      {"ColourReduction", [](TOutputValues& v) { v.ColourReduction = 2; },
       [](TPublishSettings& s) { s.ColourReduction = 2; }},
      {"ColourReduction out of range", [](TOutputValues& v) { v.ColourReduction = 7; },
       [](TPublishSettings& s) { s.ColourReduction = 2; }},
      {"UserPalette", [&palette](TOutputValues& v) { v.UserPalette = &palette; },
       [&palette](TPublishSettings& s) { s.UserPalette = &palette; }},
      {"QualityIndex", [](TOutputValues& v) { v.QualityIndex = 4; },
       [](TPublishSettings& s) { s.JpegQuality = 100; }},
      {"IncludePlayer", [](TOutputValues& v) { v.IncludePlayer = false; },
       [](TPublishSettings& s) { s.IncludePlayer = false; }},
      {"SingleFile", [](TOutputValues& v) { v.SingleFile = true; },
       [](TPublishSettings& s) { s.SingleFile = true; }},
      {"Purpose CD", [](TOutputValues& v) { v.Purpose = 1; },
       [](TPublishSettings& s) {
         s.Purpose = 1;
         s.Autorun = true;
       }},
      {"Autorun",
       [](TOutputValues& v) {
         // With the wizard's Autorun off, purpose 1 changes only the purpose.
         v.Purpose = 1;
         v.Autorun = false;
       },
       [](TPublishSettings& s) { s.Purpose = 1; }},
      {"Purpose graphics", [](TOutputValues& v) { v.Purpose = 3; },
       [](TPublishSettings& s) {
         s.Purpose = 3;
         s.IncludePlayer = false;
       }},
      {"Split", [](TOutputValues& v) { v.Split = true; }, [](TPublishSettings& s) { s.Split = true; }},
      {"ExitLink", [](TOutputValues& v) { v.ExitLink = ""; },
       [](TPublishSettings& s) { s.HTML.ExitLink = ""; }},
      {"DisplayIconText", [](TOutputValues& v) { v.DisplayIconText = true; },
       [](TPublishSettings& s) { s.DisplayIconTextInMenus = true; }},
      {"CenterSlides", [](TOutputValues& v) { v.CenterSlides = true; },
       [](TPublishSettings& s) { s.HTML.CenterSlides = true; }},
      {"ScalePct", [](TOutputValues& v) { v.ScalePct = " 50 "; },
       [](TPublishSettings& s) { s.Pictures.ScalePct = 50; }},
      {"UseMaxSize", [](TOutputValues& v) { v.UseMaxSize = false; },
       [](TPublishSettings& s) { s.Pictures.UseMaxSize = false; }},
      {"MaxWidth", [](TOutputValues& v) { v.MaxWidth = "800"; },
       [](TPublishSettings& s) { s.Pictures.MaxWidth = 800; }},
      {"MaxHeight", [](TOutputValues& v) { v.MaxHeight = "600"; },
       [](TPublishSettings& s) { s.Pictures.MaxHeight = 600; }},
      {"UseMinSize", [](TOutputValues& v) { v.UseMinSize = false; },
       [](TPublishSettings& s) { s.Pictures.UseMinSize = false; }},
      {"MinWidth", [](TOutputValues& v) { v.MinWidth = "10"; },
       [](TPublishSettings& s) { s.Pictures.MinWidth = 10; }},
      {"MinHeight", [](TOutputValues& v) { v.MinHeight = "20"; },
       [](TPublishSettings& s) { s.Pictures.MinHeight = 20; }},
      {"UseBorderColor", [](TOutputValues& v) { v.UseBorderColor = true; },
       [](TPublishSettings& s) { s.Pictures.UseBorderColor = true; }},
      {"BorderColor", [](TOutputValues& v) { v.BorderColor = 0x123456; },
       [](TPublishSettings& s) { s.Pictures.BorderColor = 0x123456; }},
      {"NavigatorVisible", [](TOutputValues& v) { v.NavigatorVisible = true; },
       [](TPublishSettings& s) { s.HTML.ShowNavigation = true; }},
      {"NavigatorPosition", [](TOutputValues& v) { v.NavigatorPosition = 4; },
       [](TPublishSettings& s) { s.HTML.NavigatorPosition = 4; }},
      {"NavigatorNearFrame", [](TOutputValues& v) { v.NavigatorNearFrame = true; },
       [](TPublishSettings& s) { s.HTML.NearFrame = true; }},
      {"KeepNames", [](TOutputValues& v) { v.KeepNames = true; },
       [](TPublishSettings& s) { s.KeepSourceNames = true; }},
      {"AlternateTextType", [](TOutputValues& v) { v.AlternateTextType = 3; },
       [](TPublishSettings& s) { s.HTML.AlternateTextType = 3; }},
      {"AlternateTextType NULL", [](TOutputValues& v) { v.AlternateTextType = std::nullopt; },
       [](TPublishSettings&) {}},
      {"AlternateTextCustom", [](TOutputValues& v) { v.AlternateTextCustom = "Trip"; },
       [](TPublishSettings& s) { s.HTML.AlternateTextCustom = "Trip"; }},
      {"MinDigits", [](TOutputValues& v) { v.MinDigits = 5; }, [](TPublishSettings& s) { s.MinDigits = 5; }},
      {"PreventGfxChange", [](TOutputValues& v) { v.PreventGfxChange = true; },
       [](TPublishSettings& s) { s.PreventGfxChange = true; }},
      {"AspectW", [](TOutputValues& v) { v.AspectW = 1.333; },
       [](TPublishSettings& s) { s.Pictures.AspectW = 133; }},
      {"AspectH", [](TOutputValues& v) { v.AspectH = 0.75; },
       [](TPublishSettings& s) { s.Pictures.AspectH = 75; }},
      {"UseAspect", [](TOutputValues& v) { v.UseAspect = true; },
       [](TPublishSettings& s) { s.Pictures.UseAspect = true; }},
      // Kept with the project only; publishing does not read them.
      {"InstPath", [](TOutputValues& v) { v.InstPath = "/opt/show"; }, [](TPublishSettings&) {}},
      {"ReuseFiles", [](TOutputValues& v) { v.ReuseFiles = false; }, [](TPublishSettings&) {}},
  };
  // Each row starts from fresh default values and is compared against the defaults plus only that
  // row's edits. Any setting that moves without being listed fails the row.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    TOutputValues values;
    row.change(values);
    TPublishSettings want = defaults;
    row.expect(want);
    EXPECT_EQ(PublishSettings(values), want);
  }
}

// HasDrivePart holds for an absolute Unix path, but not for a relative path or one with a drive
// letter. Only iso9660 and udf count as optical. A path that does not exist yet still gets an
// answer, false here.
TEST(OutputRules, PathsMeanWhatTheyMeanOnLinux) {
  EXPECT_TRUE(HasDrivePart("/media/ann/Shows"));
  EXPECT_FALSE(HasDrivePart("Shows/Trip"));
  EXPECT_FALSE(HasDrivePart("c:\\Shows"));
  EXPECT_TRUE(IsOpticalFileSystemType("iso9660"));
  EXPECT_TRUE(IsOpticalFileSystemType("udf"));
  EXPECT_FALSE(IsOpticalFileSystemType("ext4"));
  EXPECT_FALSE(IsOpticalFileSystemType("vfat"));
  EXPECT_FALSE(LiesOnOpticalDisc(vl::test::MakeTempDir("disk").string() + "/not/yet"));
  EXPECT_TRUE(IsMountRoot("/"));
  EXPECT_FALSE(IsMountRoot(vl::test::MakeTempDir("folder").string()));
  EXPECT_EQ(DefaultDestination("/home/ann"), "/home/ann/No Name Slide Show");
  // The proposal keeps the project's folder and drops every dot-suffix of its name, so
  // "Trip.old.VLP" becomes "Trip".
  EXPECT_EQ(ProposedDestination("/home/ann/Shows/Trip.old.VLP"), "/home/ann/Shows/Trip");
  EXPECT_EQ(WithoutTrailingSeparator("/a/b//"), "/a/b");
  // The root keeps its single separator, so it does not turn into an empty path.
  EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
  // Surrounding spaces are trimmed and a minus sign is allowed. Empty text, decimals, letters, and
  // values beyond the int range all give no number.
  const std::pair<const char*, std::optional<int>> numbers[] = {{"12", 12},
                                                                {" 7 ", 7},
                                                                {"-3", -3},
                                                                {"", std::nullopt},
                                                                {"1.5", std::nullopt},
                                                                {"abc", std::nullopt},
                                                                {"99999999999", std::nullopt}};
  for (const auto& [text, number] : numbers) EXPECT_EQ(ParseWholeNumber(text), number) << text;
}

// ProjectFilesInside lists the project file and then its media files whose paths lie in the
// folder. A trailing slash changes nothing. A sibling folder, or a subfolder that holds none of
// these files, gives an empty list.
TEST(OutputRules, TheProjectsFilesInsideAFolderAreFound) {
  const fs::path source = vl::test::MakeTempDir("source");
  const fs::path other = vl::test::MakeTempDir("other");
  TPrjDataSaved project;
  project.FileName = (source / "Show.VLP").string();
  // The node takes the project's settings and the project itself, as nodes need to resolve their
  // media path against the project.
  auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project.Settings.get(), &project);
  node->SetMediaFilePath("a.jpg");  // a bare name lies beside the project
  project.AddNode(std::move(node));
  EXPECT_EQ(ProjectFilesInside(project, source.string()),
            (std::vector<std::string>{(source / "Show.VLP").string(), (source / "a.jpg").string()}));
  EXPECT_EQ(ProjectFilesInside(project, source.string() + "/"), ProjectFilesInside(project, source.string()));
  EXPECT_TRUE(ProjectFilesInside(project, other.string()).empty());
  EXPECT_TRUE(ProjectFilesInside(project, (source / "sub").string()).empty());
}

}  // namespace

// A path counts as written when it is new, or when its size or time changed. A path that is only
// removed is not counted. Here rewritten, resized, new and sub/new give 4.
TEST(OutputSummary, OnlyNewAndChangedFilesCountAsWritten) {
  using vl::output::FileState;
  // Builds a file time a whole number of seconds from the clock's epoch, so the states can be
  // compared exactly.
  const auto at = [](int seconds) { return std::filesystem::file_time_type(std::chrono::seconds(seconds)); };
  const vl::output::FolderState before{{"/d/kept", {10, at(1)}},
                                       {"/d/rewritten", {10, at(1)}},
                                       {"/d/resized", {10, at(1)}},
                                       {"/d/gone", {10, at(1)}}};
  const vl::output::FolderState after{{"/d/kept", {10, at(1)}},
                                      {"/d/rewritten", {10, at(2)}},
                                      {"/d/resized", {11, at(1)}},
                                      {"/d/new", {5, at(2)}},
                                      {"/d/sub/new", {5, at(2)}}};
  EXPECT_EQ(vl::output::FilesWritten(before, after), 4);
  // With no earlier state, each of the five paths after is new and counts.
  EXPECT_EQ(vl::output::FilesWritten({}, after), 5);
  EXPECT_EQ(vl::output::FilesWritten(after, after), 0);
}

TEST(OutputSummary, TheSummaryCountsSlidesAndFiles) {
  EXPECT_EQ(vl::output::PublishedSummary(2, 5, "/home/me/Show"),
            "2 slides published, 5 files written to /home/me/Show.");
  // A count of 1 takes the singular "slide" and "file".
  EXPECT_EQ(vl::output::PublishedSummary(1, 1, "/s"), "1 slide published, 1 file written to /s.");
  // A show given away with its replayer: the count is of the show's own files, and the summary says
  // what the other computer needs.
  using vl::output::TCarriedReplayer;
  // The Beside case says the count excludes the replayer and its libraries. The Packed case uses
  // the plain wording. Both then end with the replayer's needs.
  const struct {
    TCarriedReplayer replayer;
    int slides, files;
    std::string start;
  } cases[] = {
      {TCarriedReplayer::Beside, 13, 19,
       "13 slides published, 19 files written to /s, besides the replayer and its libraries. "},
      {TCarriedReplayer::Packed, 13, 1, "13 slides published, 1 file written to /s. "},
  };
  for (const auto& c : cases) {
    const std::string given = vl::output::PublishedSummary(c.slides, c.files, "/s", c.replayer);
    // rfind with a start position of 0 matches only at the beginning, so this checks that the text
    // starts with the expected opening.
    EXPECT_EQ(given.rfind(c.start, 0), 0u) << given;
    // The rest of the text must be exactly the needs text, with nothing between the two parts.
    EXPECT_EQ(given.substr(c.start.size()), vl::ReplayerNeeds());
  }
  EXPECT_NE(
      vl::ReplayerNeeds().find("64-bit (x86-64) Linux desktop with X11 or XWayland and the GNU C library 2."),
      std::string::npos)
      << vl::ReplayerNeeds();
  // A folder that does not exist gives an empty state rather than an error.
  EXPECT_TRUE(vl::output::ReadFolderState((vl::test::SandboxDir() / "absent").string()).empty());
}

TEST(OutputSummary, TheReplayerAndItsLibrariesAreNotTheShowsFiles) {
  using vl::output::FileState;
  // Only Start.exe, qt.conf and everything under StartLibs/ directly in the destination belong to
  // the replayer.
  const vl::output::FolderState state{{"/d/Start.exe", {}},
                                      {"/d/qt.conf", {}},
                                      {"/d/StartLibs/libQt6Core.so.6", {}},
                                      {"/d/StartLibs/plugins/platforms/libqxcb.so", {}},
                                      {"/d/AUTOSHOW.VLP", {}},
                                      {"/d/Slide001.JPG", {}},
                                      {"/d/StartLibsNotes.txt", {}},
                                      {"/d/sub/Start.exe", {}}};
  // StartLibsNotes.txt stays because the StartLibs match is on the folder, not on a name prefix. A
  // Start.exe in a subfolder also stays.
  const vl::output::FolderState expected{{"/d/AUTOSHOW.VLP", {}},
                                         {"/d/Slide001.JPG", {}},
                                         {"/d/StartLibsNotes.txt", {}},
                                         {"/d/sub/Start.exe", {}}};
  EXPECT_EQ(vl::output::WithoutReplayer(state, "/d"), expected);
  // A destination given with a trailing slash filters the same paths.
  EXPECT_EQ(vl::output::WithoutReplayer(state, "/d/"), expected);
}
