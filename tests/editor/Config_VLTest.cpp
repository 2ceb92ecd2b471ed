/*
 * Tests the editor's project config, job log, registry and status bar against files in the test
 * program folder. TPrjConfig reads Config.dat into its fields once, when it is built, but its
 * getters read the file again on every call. PrjConfig() hands out one shared instance until
 * FreePrjConfig() drops it, so the next call reads the file anew. TPrjRegistry writes its layout
 * values back to the user store when it goes out of scope.
 */
#include "editor/base/Config_VL.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "editor/base/JobLog_Prj.h"
#include "editor/base/Registry_Prj.h"
#include "editor/base/StatusBar_Prj.h"
#include "pool/UserStore.h"

#include <QLabel>

namespace {

// The test program folder as a string: the base that every expected absolute path is built on.
std::string App() {
  return vl::test::AppDir().string();
}

TEST(PrjConfig, DefaultsWithoutConfigDat) {
  TPrjConfig config;
  EXPECT_EQ(config.GetFileName(), App() + "/Config.dat");
  EXPECT_EQ(config.LogLevel, 0);
  EXPECT_EQ(config.HelpFilename, App() + "/Help/index.html");
  EXPECT_FALSE(config.GetSaveAllProps());
  EXPECT_TRUE(config.GetShowSplash());
  EXPECT_EQ(config.GetDocDir(), "Doc");
  EXPECT_EQ(config.GetRuntimeDataDir(), "");
  EXPECT_EQ(config.GetThumbnailsDir(), "Thumbnails");
  EXPECT_EQ(config.GetMenuThumbsLayoutTemplatesDir(), App() + "/MenuThumbsLayoutTemplates");
  EXPECT_EQ(config.ThumbnailFolder(), App() + "/Thumbnails");
}

TEST(PrjConfig, ValuesFromConfigDat) {
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat",
                           "[Settings]\r\nLogLevel=258\r\n"
                           "[Files]\r\nHelpFilename=\"/usr/share/doc/help.chm\"\r\n"
                           "[Div]\r\nSaveAllProps=1\r\nShowSplash=0\r\n"
                           "[Dirs]\r\nRuntimeData=Runtime\r\nMenuThumbsLayoutTemplates=../Templates\r\n"
                           "[Relative to runtimedata dirs]\r\nThumbnails=Thumbs\r\n");
  TPrjConfig config;
  EXPECT_EQ(config.LogLevel, 2);  // the low 8 bits of 258
  EXPECT_EQ(config.HelpFilename, "/usr/share/doc/help.chm");
  EXPECT_TRUE(config.GetSaveAllProps());
  EXPECT_FALSE(config.GetShowSplash());
  // RuntimeData and the relative Thumbnails entry are joined onto the program folder: App() +
  // "/Runtime" + "/Thumbs".
  EXPECT_EQ(config.ThumbnailFolder(), App() + "/Runtime/Thumbs");
  const std::string parent = std::filesystem::path(App()).parent_path().string();
  // "../Templates" is resolved against the program folder, so the result is the folder's parent
  // plus "/Templates".
  EXPECT_EQ(config.GetMenuThumbsLayoutTemplatesDir(), parent + "/Templates");
}

TEST(PrjConfig, GettersSeeEditsButLoadedFieldsDoNot) {
  TPrjConfig config;
  // The file is written after construction, so only the getter sees ShowSplash=0, while LogLevel
  // keeps its default of 0.
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat",
                           "[Div]\nShowSplash=0\n[Settings]\nLogLevel=3\n");
  EXPECT_FALSE(config.GetShowSplash());
  EXPECT_EQ(config.LogLevel, 0);
}

TEST(PrjConfig, AccessorMakesOneInstanceUntilFreed) {
  TPrjConfig* first = &PrjConfig();
  EXPECT_EQ(&PrjConfig(), first);
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Settings]\nLogLevel=3\n");
  // Freeing drops the instance, so the next PrjConfig() builds a new one that reads LogLevel=3
  // from the file.
  FreePrjConfig();
  EXPECT_EQ(PrjConfig().LogLevel, 3);
  // Freed again so that later tests do not get this instance.
  FreePrjConfig();
}

TEST(PrjJobLog, LevelFiltersWhatIsWritten) {
  const auto file = vl::test::AppDir() / "JobLog.txt";
  struct Case {
    std::uint8_t level;
    bool written;
  };
  // The messages are logged at level 2: levels 0 and 1 write nothing, while levels 2 and 3 create
  // the file.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
    std::filesystem::remove(file);
    TPrjJobLog log;
    log.FileName = file.string();
    log.Level = c.level;
    log.LogAction("Program started", 2);
    log.LogProcEntry("TMainForm", "FormShow", 2);
    log.LogProcExit("TMainForm", "FormShow", 2);
    EXPECT_EQ(std::filesystem::exists(file), c.written) << int(c.level);
  }
  const std::string text = vl::test::ReadFileBytes(file);
  // The file from the last case (level 3) must begin with CRLF and the action line.
  EXPECT_EQ(text.rfind("\r\nAction: Program started\r\nCurrent time is: ", 0), 0u);
}

TEST(PrjRegistry, DefaultsThenEveryValueWrittenBack) {
  vl::UserStore store("Software\\kestro\\Vellumark2");
  {
    TPrjRegistry registry;
    EXPECT_EQ(registry.TreePanelWidth, -1);
    EXPECT_EQ(registry.ShellListWidth, -1);
    EXPECT_EQ(registry.PreviewPanelHeight, -1);
    EXPECT_EQ(registry.StripHeight, -1);
    EXPECT_EQ(registry.CurrTipIdx, 0);
    // Nothing reaches the store before the registry is destroyed.
    EXPECT_FALSE(std::filesystem::exists(store.FileName()));
    registry.ShellListWidth = 240;
  }
  // All four layout values are written back in this order, including the ones still at -1.
  EXPECT_EQ(store.ValueNames("Layout"), (std::vector<std::string>{"TreePanelWidth", "ShellListWidth",
                                                                  "PreviewPanelHeight", "StripHeight"}));
  // The -9 fallback would show through if CurrTipIdx had not been written.
  EXPECT_EQ(store.ReadInteger("Div", "CurrTipIdx", -9), 0);
  TPrjRegistry again;
  EXPECT_EQ(again.ShellListWidth, 240);
  EXPECT_EQ(again.TreePanelWidth, -1);
}

TEST(StatusBar, PanelsAndTexts) {
  TVLStatusBar bar;
  bar.showMessage("simple");
  bar.SetModified(true);
  EXPECT_EQ(bar.currentMessage(), "");
  EXPECT_EQ(bar.ModifiedPanel->text(), "Modified");
  bar.SetModified(false);
  EXPECT_EQ(bar.ModifiedPanel->text(), "");
  bar.SetHintText("hint");
  bar.SetInfoText("info");
  EXPECT_EQ(bar.HintPanel->text(), "hint");
  EXPECT_EQ(bar.InfoPanel->text(), "info");
  EXPECT_EQ(bar.HintPanel->width(), 300);
  EXPECT_FALSE(bar.isSizeGripEnabled());
}

}  // namespace
