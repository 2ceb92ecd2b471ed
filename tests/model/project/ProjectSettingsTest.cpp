/*
 * Checks the project settings descriptors against a hand-written table, then checks the values a
 * new project starts with, the link between the frame size and its inheriting switch, and the
 * order in which settings are saved to an ini file. The kSettings table is the single reference.
 * The descriptor test walks it index by index, and the save test derives the expected key order
 * from its alwaysWrite column. One test writes the frame size into the global defaults singleton
 * before building a project, and that value stays set for any later test in the same process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GlobalDefaults_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/FastIniFile.h"

namespace {

// One-letter aliases for the descriptor type codes keep each table row on one line; W marks a
// switch, whose default the descriptor test does not compare.
constexpr uint8_t S = TPropDescr::TypeString, I = TPropDescr::TypeInt, B = TPropDescr::TypeBool,
                  C = TPropDescr::TypeColor, F = TPropDescr::TypeFloat, W = TPropDescr::TypeSwitch;

// One expected descriptor; name is the lookup name and key the entry name in the file, and the two
// differ only for InstPath.
struct SettingRow {
  const char* name;
  const char* key;  // as written in the file
  uint8_t type;
  // Rows with false are expected to be left out of the Settings section when their value equals
  // the default, as the save test checks.
  bool alwaysWrite;
  bool hasDefault;
  // Compared only when hasDefault is true and the row is not RandSeed; 0 fills rows where it is
  // not read.
  TPropVariant defaultValue;  // checked when hasDefault
};

// The project's settings in table order; all in section "Settings" but InstPath.
const std::vector<SettingRow> kSettings = {
    {"Version", "Version", I, true, false, 0},
    {"InstPath", "InstallationDestination", S, true, false, 0},
    {"Loop", "Loop", B, true, false, 0},
    {"UseTimeOut", "UseTimeOut", B, true, false, 0},
    {"TimeOutSecs", "TimeOutSecs", I, true, false, 0},
    {"UseClicks", "UseClicks", B, true, false, 0},
    {"IncludeWipeTime", "IncludeWipeTime", B, true, true, false},
    {"InheritFrameSize", "InheritFrameSize", W, true, false, 0},
    {"FrameWidth", "FrameWidth", I, true, false, 0},
    {"FrameHeight", "FrameHeight", I, true, false, 0},
    {"ScalePct", "ScalePct", I, true, false, 0},
    {"UseMaxSize", "UseMaxSize", B, true, true, false},
    {"MaxWidth", "MaxWidth", I, true, true, 0},
    {"MaxHeight", "MaxHeight", I, true, true, 0},
    {"UseMinSize", "UseMinSize", B, true, true, false},
    {"MinWidth", "MinWidth", I, true, true, 0},
    {"MinHeight", "MinHeight", I, true, true, 0},
    {"UseBorderColor", "UseBorderColor", B, true, true, false},
    {"BorderColor", "BorderColor", C, true, true, 0},
    {"NavigatorVisible", "NavigatorVisible", B, true, false, 0},
    {"NavigatorPosition", "NavigatorPosition", I, true, false, 0},
    {"NavigatorNearFrame", "NavigatorNearFrame", B, true, false, 0},
    {"CenterSlides", "CenterSlides", B, true, false, 0},
    {"WaitForNarration", "WaitForNarration", B, true, false, 0},
    {"SplashNote", "SplashNote", S, true, true, std::string()},
    {"AlternateTextCustom", "AlternateTextCustom", S, true, false, 0},
    {"AlternateTextType", "AlternateTextType", I, true, false, 0},
    {"ShowTextInImageSlides", "ShowTextInImageSlides", B, true, false, 0},
    {"WipeGroupIdx", "WipeGroupIdx", I, true, true, 0},
    {"WipeIdx", "WipeIdx", I, true, true, 0},
    {"ShrinkToFit", "ShrinkToFit", B, true, false, 0},
    {"EnlargeToFit", "EnlargeToFit", B, true, true, false},
    {"AutoTextFontName", "AutoTextFontName", S, true, true, std::string()},
    {"AutoTextFontSize", "AutoTextFontSize", I, true, true, 0},
    {"AutoTextFontTypo", "AutoTextFontTypo", I, true, false, 0},
    {"AutoTextFontColor", "AutoTextFontColor", C, true, false, 0},
    {"AutoTextFontTransp", "AutoTextFontTransp", I, true, true, 0},
    {"AutoTextPlace", "AutoTextPlace", I, true, true, 0},
    {"AutoTextTopMargin", "AutoTextTopMargin", I, true, false, 0},
    {"AutoTextBottomMargin", "AutoTextBottomMargin", I, true, false, 0},
    {"AutoTextAlignment", "AutoTextAlignment", I, true, true, 0},
    {"AutoTextLeftMargin", "AutoTextLeftMargin", I, true, false, 0},
    {"AutoTextRightMargin", "AutoTextRightMargin", I, true, false, 0},
    {"AutoTextTVTextEffectOn", "AutoTextTVTextEffectOn", B, true, false, 0},
    {"AutoTextTVTextBkgColor", "AutoTextTVTextBkgColor", C, true, false, 0},
    {"AutoTextTVTextBkgTransp", "AutoTextTVTextBkgTransp", I, true, true, 0},
    {"AutoTextTVTextExtraWidth", "AutoTextTVTextExtraWidth", I, true, false, 0},
    {"AutoTextTVTextExtraHeight", "AutoTextTVTextExtraHeight", I, true, false, 0},
    {"FrameColor", "FrameColor", C, true, true, 0},
    {"BkgColor", "BkgColor", C, true, true, 0},
    {"UseCustomLogo", "UseCustomLogo", B, false, true, true},
    {"LogoImageFileName", "LogoImageFileName", S, false, true, std::string()},
    {"LogoMaskFileName", "LogoMaskFileName", S, false, true, std::string()},
    {"LogoPlace", "LogoPlace", I, true, true, 2},
    {"LogoTopMargin", "LogoTopMargin", I, true, true, 0},
    {"LogoBottomMargin", "LogoBottomMargin", I, true, true, 0},
    {"LogoAlignment", "LogoAlignment", I, true, true, 0},
    {"LogoLeftMargin", "LogoLeftMargin", I, true, true, 0},
    {"LogoRightMargin", "LogoRightMargin", I, true, true, 0},
    {"LogoTransp", "LogoTransp", I, true, true, 10},
    {"RandSeed", "RandSeed", I, true, true, 0},  // the drawn seed: checked separately
    {"DisablePrint", "DisablePrint", B, false, true, false},
    {"DisableSave", "DisableSave", B, false, true, false},
    {"PauseMainChanneOn", "PauseMainChanneOn", B, false, true, false},
    {"FadeOutPreviousDurationSecs", "FadeOutPreviousDurationSecs", I, false, true, 3},
    {"LowerMainChannelVolumePercent", "LowerMainChannelVolumePercent", I, false, true, 30},
    {"AspectW", "AspectW", F, false, true, 1.0},
    {"AspectH", "AspectH", F, false, true, 1.0},
    {"UseAspect", "UseAspect", B, false, true, false},
    {"ReuseFiles", "ReuseFiles", B, false, true, true},
};

// Reads a descriptor's default through the getter for its type, so the result compares directly
// with a row's TPropVariant; any type not listed, TypeBool included, falls to the bool getter.
TPropVariant DefaultOf(const TPropDescr& d) {
  switch (d.PropType) {
    case TPropDescr::TypeString:
      return d.GetDefaultString();
    case TPropDescr::TypeInt:
      return d.GetDefaultInt();
    case TPropDescr::TypeColor:
      return d.GetDefaultColor();
    case TPropDescr::TypeFloat:
      return d.GetDefaultFloat();
    default:
      return d.GetDefaultBool();
  }
}

TEST(ProjectSettingsTest, DescriptorsFollowTheSettingsTable) {
  const TPropDescrList& list = *TPrjData::SettingsDescriptors();
  // ASSERT ends the test on a count mismatch, so kSettings[i] below is never read past its end.
  ASSERT_EQ(list.GetCount(), static_cast<int>(kSettings.size()));
  for (int i = 0; i < list.GetCount(); ++i) {
    const SettingRow& row = kSettings[static_cast<size_t>(i)];
    const TPropDescr& d = *list.ByIndex(i);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(d.Name, row.name);
    EXPECT_EQ(d.Key, row.key);
    // InstPath is the only row expected in the Paths section; every other descriptor must sit in
    // Settings.
    EXPECT_EQ(d.Section, std::string(row.name) == "InstPath" ? "Paths" : "Settings");
    EXPECT_EQ(d.PropType, row.type);
    EXPECT_EQ(d.AlwaysWrite, row.alwaysWrite);
    // Switch rows stop after AlwaysWrite; their default is checked separately through
    // GetDefaultBool at the end of the test.
    if (row.type == W) continue;
    EXPECT_EQ(d.HasDefault, row.hasDefault);
    // RandSeed's default is the drawn seed, so its value is compared in the next test instead.
    if (row.hasDefault && std::string(row.name) != "RandSeed") {
      EXPECT_EQ(DefaultOf(d), row.defaultValue);
    }
  }
  // FrameWidth and FrameHeight must both name InheritFrameSize as their switch; the width is
  // compared by name, the height by descriptor pointer.
  const std::string frameSwitch = list.ByName("FrameWidth")->Switch->Name;
  EXPECT_EQ(frameSwitch, "InheritFrameSize");
  EXPECT_EQ(list.ByName("FrameHeight")->Switch, list.ByName("InheritFrameSize"));
  EXPECT_TRUE(list.ByName("InheritFrameSize")->GetDefaultBool());
}

// The RandSeed default, cast to unsigned, must equal the seed the wipe utilities use, and a
// freshly built project must hold it as its value.
TEST(ProjectSettingsTest, TheDrawnSeedIsTheTransitionChoicesSeed) {
  const int32_t seed = TPrjData::SettingsDescriptors()->ByName("RandSeed")->GetDefaultInt();
  EXPECT_EQ(TWipeUtils::WipeRandSeed, static_cast<uint32_t>(seed));
  TPrjData project;
  EXPECT_EQ(project.Settings->ValueByName("RandSeed")->GetInt(), seed);
}

// The global frame size is set to 1024 x 768 before construction, so the project must take it up
// when it is built.
TEST(ProjectSettingsTest, NewProjectHoldsItsInitialValuesAndTheGlobalFrameSize) {
  TGlobalPrjProperties::GetInstance()->ValueByName("FrameWidth")->SetInt(1024);
  TGlobalPrjProperties::GetInstance()->ValueByName("FrameHeight")->SetInt(768);
  TPrjData project;
  // A new project holds InheritFrameSize false even though the descriptor default is true, so
  // FrameWidth and FrameHeight carry their own copied values.
  const std::vector<std::pair<const char*, TPropVariant>> expected = {
      {"Version", 0},
      {"InstPath", std::string("c:\\Show")},
      {"Loop", false},
      {"UseTimeOut", false},
      {"TimeOutSecs", 5},
      {"UseClicks", true},
      {"InheritFrameSize", false},
      {"FrameWidth", 1024},
      {"FrameHeight", 768},
      {"ScalePct", 100},
      {"NavigatorVisible", true},
      {"NavigatorPosition", 0},
      {"NavigatorNearFrame", false},
      {"CenterSlides", true},
      {"WaitForNarration", true},
      {"AlternateTextCustom", std::string()},
      {"AlternateTextType", 1},
      {"ShowTextInImageSlides", false},
      {"ShrinkToFit", true},
      {"AutoTextFontName", std::string("Courier New")},
      {"AutoTextFontSize", 16},
      {"AutoTextFontTypo", 1},
      {"AutoTextFontColor", 0xFFFFFF},
      {"AutoTextFontTransp", 10},
      {"AutoTextTopMargin", 10},
      {"AutoTextBottomMargin", 10},
      {"AutoTextAlignment", 1},
      {"AutoTextLeftMargin", 30},
      {"AutoTextRightMargin", 30},
      {"AutoTextTVTextEffectOn", true},
      {"AutoTextTVTextBkgColor", 0x4D4D4D},
      {"AutoTextTVTextBkgTransp", 60},
      {"AutoTextTVTextExtraWidth", 15},
      {"AutoTextTVTextExtraHeight", 5},
  };
  for (const auto& [name, value] : expected) {
    // SCOPED_TRACE names the setting in any failure from the loop.
    SCOPED_TRACE(name);
    EXPECT_EQ(project.Settings->ValueByName(name)->ToVariant(), value);
  }
  // The frame size is frozen: later changes of the global defaults do not reach the project.
  TGlobalPrjProperties::GetInstance()->ValueByName("FrameWidth")->SetInt(640);
  // Still 1024 after the global width became 640, because the project copied the value at
  // construction.
  EXPECT_EQ(project.GetFrameWidth(), 1024);
  // Construction must not count as a change: the project is unmodified, notifications are off, the
  // count is zero and the file name is empty.
  EXPECT_FALSE(project.IsModified());
  EXPECT_FALSE(project.GetNotifyChanges());
  EXPECT_EQ(project.GetCount(), 0);
  EXPECT_EQ(project.FileName, "");
}

// With the switch set to inherit, the width setter must clear it; otherwise the stored 320 would
// not be the width reported.
TEST(ProjectSettingsTest, SettingTheFrameSizeTurnsInheritingOff) {
  TPrjData project;
  project.Settings->ValueByName("InheritFrameSize")->SetInherited();
  project.SetFrameWidth(320);
  EXPECT_FALSE(project.Settings->ValueByName("InheritFrameSize")->GetBool());
  EXPECT_EQ(project.GetFrameWidth(), 320);
}

TEST(ProjectSettingsTest, SettingsAreWrittenInTableOrder) {
  TPrjData project;
  // Every setting holds an own value; those that are not always written repeat their defaults.
  for (const SettingRow& row : kSettings)
    if (row.type != W) project.Settings->ValueByName(row.name)->Materialize();
  // An empty in-memory ini receives the save, so only the keys written by SaveToIni appear.
  TFastMemIniFile ini("");
  project.Settings->SaveToIni(ini, -1, -1);
  std::vector<std::string> written;
  ini.ReadSection("Settings", written);
  std::vector<std::string> expected;
  for (const SettingRow& row : kSettings)
    if (row.alwaysWrite && std::string(row.name) != "InstPath") expected.push_back(row.key);
  EXPECT_EQ(written, expected);
  // The stored path is passed through DecodePropString before comparing; the "?" fallback makes a
  // missing key fail rather than match.
  EXPECT_EQ(vl::DecodePropString(ini.ReadString("Paths", "InstallationDestination", "?")), "c:\\Show");
}

}  // namespace
