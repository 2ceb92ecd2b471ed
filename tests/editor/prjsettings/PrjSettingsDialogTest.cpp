// The project settings dialog: what reaches the settings list, the undo step of the command, the
// logo panels and the redraws of the previews.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/pages/PrjSettingsEdit_Prj.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace {

using vl::pages::TPrjSettingsTable;

// Puts the data set into edit mode before setting the field, as a user edit would.
void SetField(TPrjSettingsTable& table, const char* name, int value) {
  table.DataSet().Edit();
  table.DataSet().FieldByName(name).SetAsInteger(value);
}

// Two passes, so that events posted while the first pass runs are handled as well.
void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// The callback is given the settings list and returns whether OK was pressed; only the OK run
// changes a value. The earlier edit is there so the test can see whether a new undo step was
// pushed on top of it.
TEST(PrjSettingsDialogTest, CancelLeavesNoUndoStepAndOKLeavesOne) {
  // A change the dialog made, then OK or Cancel (a cancelled dialog leaves the settings as they were).
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    TProjectDocument document;
    {
      // The edit object ends with the block, which leaves "Earlier" as the top undo step before
      // the dialog runs.
      const TProjectEdit earlier = document.Edit("Earlier");
      document.Project().SetTimeOutSecs(4);
    }
    const bool result = EditProjectSettings(document, [&](TPropValueList& settings) {
      EXPECT_EQ(&settings, document.Project().Settings.get());
      if (ok) document.Project().SetTimeOutSecs(9);
      return ok;
    });
    EXPECT_EQ(result, ok);
    EXPECT_EQ(document.UndoDescription(), ok ? "'Project -> Edit Settings'" : "'Earlier'");
  }
}

// An OK that changed nothing must not leave an undo step either.
TEST(PrjSettingsDialogTest, OKWithoutAChangeLeavesNoUndoStep) {
  TProjectDocument document;
  EXPECT_TRUE(EditProjectSettings(document, [](TPropValueList&) { return true; }));
  EXPECT_FALSE(document.CanUndo());
}

// singleShot(0) runs after EditSettings has entered its modal loop, so the lambda acts inside the
// open dialog. A reject must leave the project at 5 and close the table.
TEST(PrjSettingsDialogTest, CancelLeavesTheSettingsAndClosesTheTable) {
  TPrjDataSaved project;
  project.SetTimeOutSecs(5);
  TEditPrjSettings dialog(QImage{});
  QTimer::singleShot(0, &dialog, [&] {
    SetField(dialog.Table(), "TimeOutSecs", 9);
    dialog.reject();
  });
  EXPECT_FALSE(dialog.EditSettings(*project.Settings));
  EXPECT_EQ(project.GetTimeOutSecs(), 5);
  EXPECT_FALSE(dialog.Table().IsOpen());
  // The kept dialog serves the next use.
  QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
  EXPECT_FALSE(dialog.EditSettings(*project.Settings));
  EXPECT_FALSE(dialog.Table().IsOpen());
}

// The first accept writes 9 and the font name. The project is then set to 7, and the second accept
// must not write 9 over it again.
TEST(PrjSettingsDialogTest, OKWritesTheValuesOnce) {
  TPrjDataSaved project;
  project.SetTimeOutSecs(5);
  TEditPrjSettings dialog(QImage{});
  QTimer::singleShot(0, &dialog, [&] {
    SetField(dialog.Table(), "TimeOutSecs", 9);
    dialog.Table().SampleFont.Name = "Liberation Serif";
    dialog.accept();
    // A second OK (a double click) finds nothing left to write.
    project.SetTimeOutSecs(7);
    dialog.accept();
  });
  EXPECT_TRUE(dialog.EditSettings(*project.Settings));
  EXPECT_EQ(project.GetTimeOutSecs(), 7);
  EXPECT_EQ(project.Settings->ValueByName("AutoTextFontName")->GetString(), "Liberation Serif");
  EXPECT_FALSE(dialog.Table().IsOpen());
}

// The file holds bytes that are not an image. The dialog must say the logo cannot be loaded, name
// the file, create no logo display or preview, and keep only the Clear button enabled.
TEST(PrjSettingsDialogTest, ABrokenLogoSaysSoAndShowsNoLogo) {
  const std::filesystem::path broken = vl::test::MakeTempDir("logo") / "logo.png";
  vl::test::WriteFileBytes(broken, "not a picture");
  TPrjDataSaved project;
  project.Settings->ValueByName("UseCustomLogo")->SetBool(true);
  project.Settings->ValueByName("LogoImageFileName")->SetString(broken.string());
  TEditPrjSettings dialog(QImage{});
  dialog.LoadSettings(*project.Settings);
  auto* label = dialog.findChild<QLabel*>("LogoImageErrorLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isHidden());
  EXPECT_TRUE(label->text().contains("cannot be loaded"));
  EXPECT_TRUE(label->text().contains("logo.png"));
  EXPECT_EQ(dialog.LogoImageDisplay(), nullptr);
  EXPECT_EQ(dialog.LogoPreview(), nullptr);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("LogoImageViewButton")->isEnabled());
  EXPECT_TRUE(dialog.findChild<QPushButton*>("LogoImageClearButton")->isEnabled());

  // Clearing the name takes the complaint away.
  dialog.findChild<QPushButton*>("LogoImageClearButton")->click();
  // Fails the test if the complaint never goes away after the name is cleared.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return label->isHidden(); }));
  EXPECT_EQ(dialog.Table().Str("LogoImageFileName"), "");
  dialog.reject();
}

// A real 12 x 9 PNG is written, so the only difference between the runs is the UseCustomLogo
// switch.
TEST(PrjSettingsDialogTest, TheLogoShowsOnlyWhenTheCustomLogoIsOn) {
  const std::filesystem::path file = vl::test::MakeTempDir("logo") / "logo.png";
  ASSERT_TRUE(vl::Bitmap32(12, 9, 0xFF0000FFu).ToQImage().save(QString::fromStdString(file.string()), "PNG"));
  for (const bool custom : {false, true}) {
    SCOPED_TRACE(custom);
    TPrjDataSaved project;
    project.Settings->ValueByName("UseCustomLogo")->SetBool(custom);
    project.Settings->ValueByName("LogoImageFileName")->SetString(file.string());
    TEditPrjSettings dialog(QImage{});
    dialog.LoadSettings(*project.Settings);
    EXPECT_EQ(dialog.LogoImageDisplay() != nullptr, custom);
    EXPECT_EQ(dialog.LogoPreview() != nullptr, custom);
    EXPECT_EQ(dialog.findChild<QPushButton*>("LogoImageViewButton")->isEnabled(), custom);
    dialog.reject();
  }
}

// Five quick changes to each transparency field, as a slider drag produces. Each preview must
// redraw once for the whole series, not once per change.
TEST(PrjSettingsDialogTest, SliderDragsRedrawThePreviewsOnce) {
  TPrjDataSaved project;
  TEditPrjSettings dialog(QImage{});
  dialog.LoadSettings(*project.Settings);
  dialog.show();
  Settle();
  ASSERT_NE(dialog.AutoTextPreview(), nullptr);
  const int autoText = dialog.AutoTextRenders();
  const int logo = dialog.LogoRenders();
  for (int value = 10; value < 60; value += 10) SetField(dialog.Table(), "AutoTextFontTransp", value);
  for (int value = 10; value < 60; value += 10) SetField(dialog.Table(), "LogoTransp", value);
  // First waits for the auto-text redraw to happen, then lets events settle, so any further
  // redraws would also be counted.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return dialog.AutoTextRenders() > autoText; }));
  Settle();
  EXPECT_EQ(dialog.AutoTextRenders(), autoText + 1);
  EXPECT_EQ(dialog.LogoRenders(), logo + 1);
  dialog.reject();
  EXPECT_EQ(dialog.AutoTextPreview(), nullptr);  // the previews go when the dialog hides
}

// The first time the "Auto Texting" tab shows, its preview panel shows the preview drawn on the
// sample picture, not what the screen held there before (the "Settings" tab).
TEST(PrjSettingsDialogTest, TheAutoTextPreviewShowsTheFirstTimeItsTabShows) {
  // The sample picture is filled with one colour, so one pixel read from the screen shows whether
  // the preview, rather than the old screen content, is visible.
  const QRgb sample = qRgb(200, 0, 200);
  QImage side(40, 40, QImage::Format_RGB32);
  side.fill(sample);
  TPrjDataSaved project;
  TEditPrjSettings dialog(side);
  dialog.LoadSettings(*project.Settings);
  dialog.show();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return dialog.windowHandle()->isExposed(); }));
  auto* tabs = dialog.findChild<QTabWidget*>("PageControl");
  auto* panel = dialog.findChild<QWidget*>("AutoTextPreviewPanel");
  ASSERT_NE(panel, nullptr);
  // Tab index 3 must be the auto-text tab; the assert on the next line guards against reordered
  // tabs.
  tabs->setCurrentWidget(tabs->widget(3));
  ASSERT_EQ(tabs->tabText(tabs->currentIndex()), "Auto Texting");
  // What the window shows on the screen there, in the panel's lower half (below the caption text).
  const auto onScreen = [&] {
    // A point a quarter of the way across and three quarters of the way down the panel, mapped
    // into the dialog's coordinates for grabWindow.
    const QPoint at = panel->mapTo(&dialog, QPoint(panel->width() / 4, panel->height() * 3 / 4));
    return dialog.screen()->grabWindow(dialog.winId(), at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
  };
  // On failure the pixel actually shown is printed in hex.
  EXPECT_TRUE(vl::test::ServeUntil([&] { return onScreen() == sample; }, 5)) << std::hex << onScreen();
  dialog.reject();
}

// Setting WipeIdx to 3 and then switching group must reset the transition to 0 and leave the new
// group with some transitions. Two successive seeds must differ, and OK stores both the seed and
// the group.
TEST(PrjSettingsDialogTest, ChoosingAnotherGroupResetsTheTransitionAndNewDrawsASeed) {
  TPrjDataSaved project;
  TEditPrjSettings dialog(QImage{});
  dialog.LoadSettings(*project.Settings);
  TPrjSettingsTable& table = dialog.Table();
  ASSERT_GT(table.WipeGroups().size(), 1u);
  SetField(table, "WipeIdx", 3);
  // Picks 2 if the current group is 1 and 1 otherwise, so the new group always differs from the
  // current one.
  const int other = table.Int("WipeGroupIdx") == 1 ? 2 : 1;
  SetField(table, "WipeGroupIdx", other);
  EXPECT_EQ(table.Int("WipeIdx"), 0);
  EXPECT_FALSE(table.Wipes().empty());

  table.NewRandSeed();
  const int first = table.Int("RandSeed");
  table.NewRandSeed();
  EXPECT_NE(table.Int("RandSeed"), first);
  const int seed = table.Int("RandSeed");
  dialog.accept();
  EXPECT_EQ(project.Settings->ValueByName("RandSeed")->GetInt(), seed);
  EXPECT_EQ(project.Settings->ValueByName("WipeGroupIdx")->GetInt(), other);
}

}  // namespace

namespace {

// ViewBitmap records the size of each picture handed to it. The auto-text button passes its
// preview's picture, and the logo button with no logo passes nothing, so exactly one size is
// recorded.
TEST(PrjSettingsDialogTest, TheViewButtonsHandTheirPictureToTheViewer) {
  TPrjDataSaved project;
  TEditPrjSettings dialog(QImage{});
  std::vector<QSize> viewed;
  dialog.ViewBitmap = [&](const vl::Bitmap32& picture) {
    viewed.emplace_back(picture.Width(), picture.Height());
  };
  dialog.LoadSettings(*project.Settings);
  dialog.show();
  Settle();
  ASSERT_NE(dialog.AutoTextPreview(), nullptr);
  dialog.findChild<QPushButton*>("AutoTextViewButton")->click();
  dialog.findChild<QPushButton*>("LogoPreviewViewButton")->click();  // no logo: nothing to view
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0],
            QSize(dialog.AutoTextPreview()->Picture().Width(), dialog.AutoTextPreview()->Picture().Height()));
  dialog.reject();
}

}  // namespace

namespace {

// A 60 x 30 logo is previewed on the last tab. Once that tab shows, the rendered height must reach
// the panel's height, allowing a 4-pixel margin.
TEST(PrjSettingsDialogTest, APreviewMadeOnAHiddenTabFillsItsPanelWhenTheTabShows) {
  const std::filesystem::path file = vl::test::MakeTempDir("logo") / "logo.png";
  ASSERT_TRUE(
      vl::Bitmap32(60, 30, 0xFFFFCC00u).ToQImage().save(QString::fromStdString(file.string()), "PNG"));
  TPrjDataSaved project;
  project.Settings->ValueByName("UseCustomLogo")->SetBool(true);
  project.Settings->ValueByName("LogoImageFileName")->SetString(file.string());
  TEditPrjSettings dialog(QImage{});
  dialog.LoadSettings(*project.Settings);
  dialog.show();
  Settle();
  auto* tabs = dialog.findChild<QTabWidget*>("PageControl");
  tabs->setCurrentIndex(tabs->count() - 1);
  ASSERT_NE(dialog.LogoPreview(), nullptr);
  // Shrunk to the panel's height (the canvas is taller than wide), not to the size the display had
  // while its tab was hidden.
  const int panelHeight = dialog.LogoPreview()->ScrollBox()->height();
  EXPECT_TRUE(
      vl::test::ServeUntil([&] { return dialog.LogoPreview()->Rendered().height() >= panelHeight - 4; }));
  dialog.reject();
}

}  // namespace

namespace {

TEST(PrjSettingsDialogTest, PreviewTransitionsTakesBackTheChosenTransition) {
  TPrjDataSaved project;
  TEditPrjSettings dialog(QImage{});
  TPropValueList* parentSeen = nullptr;
  // The callback receives the project's settings as the parent list and the caption, and writes
  // group 1 and wipe 2 back through its references; returning true means the user chose.
  dialog.PreviewTransitions = [&](TPropValueList& parent, const std::string& caption, int& group, int& wipe) {
    parentSeen = &parent;
    EXPECT_EQ(caption, "Preview Transitions");
    group = 1;
    wipe = 2;
    return true;
  };
  dialog.LoadSettings(*project.Settings);
  dialog.findChild<QPushButton*>("PreviewTransitionsButton")->click();
  EXPECT_EQ(parentSeen, project.Settings.get());
  EXPECT_EQ(dialog.Table().Int("WipeGroupIdx"), 1);
  EXPECT_EQ(dialog.Table().Int("WipeIdx"), 2);
  dialog.reject();
}

}  // namespace

namespace {

// Two OK answers are queued, one for each time the inherit box is switched on.
TEST(PrjSettingsDialogTest, TheFrameSizeListFollowsTheEditsAndTheSwitch) {
  vl::test::ScopedScriptedDialogs dialogs;
  for (int i = 0; i < 2; ++i) dialogs->AnswerMessage(vl::ModalResult::OK);  // what inheriting means
  TGlobalPrjProperties defaults((vl::test::MakeTempDir("defaults") / "GlobalDefaults.dat").string());
  defaults.ValueByName("FrameWidth")->SetInt(640);
  defaults.ValueByName("FrameHeight")->SetInt(480);
  TPrjDataSaved project;
  project.Settings->ParentList = &defaults;
  project.SetFrameWidth(800);
  project.SetFrameHeight(600);
  TEditPrjSettings dialog(QImage{});
  dialog.LoadSettings(*project.Settings);
  auto* list = dialog.findChild<QComboBox*>("FrameSizeCombo");
  auto* width = dialog.findChild<QSpinBox*>("FrameWidthEdit");
  auto* height = dialog.findChild<QSpinBox*>("FrameHeightEdit");
  auto* inherit = dialog.findChild<QCheckBox*>("InheritFrameSizeCheckBox");
  ASSERT_TRUE(list && width && height && inherit);
  // Checks all four controls together: the list item's text, both sizes and the inherit box.
  const auto shows = [&](const char* item, int w, int h, bool inherited) {
    EXPECT_EQ(list->currentText().toStdString(), item);
    EXPECT_EQ(width->value(), w);
    EXPECT_EQ(height->value(), h);
    EXPECT_EQ(inherit->isChecked(), inherited);
  };
  const auto choose = [&](int item) {
    list->setCurrentIndex(item);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's pick, so the
    // signal is emitted by hand.
    emit list->activated(item);  // as the user's pick
  };

  // Walk-through: 800 x 600 is Medium; inheriting takes the global 640 x 480 (Small); typing 801
  // turns inheriting off and shows Custom; inheriting again gives Small; choosing item 3 gives
  // Large with the switch off.
  shows("Medium (800*600)", 800, 600, false);
  inherit->click();  // the global size at once
  shows("Small (640*480)", 640, 480, true);
  width->setValue(801);
  shows("Custom", 801, 480, false);  // a size of its own is named, not a blank item
  inherit->click();
  shows("Small (640*480)", 640, 480, true);
  choose(3);
  shows("Large (1024*768)", 1024, 768, false);
  EXPECT_EQ(dialogs->MessageTexts().size(), 2u);

  // OK must store the project's own 1024 x 768 rather than an inherited width.
  dialog.accept();
  EXPECT_FALSE(project.Settings->ValueByName("FrameWidth")->IsInherited());
  EXPECT_EQ(project.GetFrameWidth(), 1024);
  EXPECT_EQ(project.GetFrameHeight(), 768);
}

}  // namespace

// Changing the show's frame size leaves the complex slides made before at their own size: the page
// says so while the size differs from the one it opened with.
TEST(PrjSettingsDialogTest, AChangedFrameSizeSaysThatComplexSlidesKeepTheirs) {
  vl::test::ScopedScriptedDialogs dialogs;
  TPrjDataSaved project;
  project.SetFrameWidth(800);
  project.SetFrameHeight(600);
  TEditPrjSettings dialog(QImage{});
  dialog.LoadSettings(*project.Settings);
  dialog.show();
  auto* note = dialog.findChild<QLabel*>("FrameSizeNoteLabel");
  auto* width = dialog.findChild<QSpinBox*>("FrameWidthEdit");
  auto* list = dialog.findChild<QComboBox*>("FrameSizeCombo");
  ASSERT_TRUE(note && width && list);
  // isVisibleTo judges visibility relative to the dialog, so the result does not depend on the
  // window being exposed on screen.
  EXPECT_FALSE(note->isVisibleTo(&dialog));
  // The note shows while the size differs from the 800 x 600 the page opened with, and hides again
  // when item 2 brings that size back.
  list->setCurrentIndex(3);
  emit list->activated(3);
  EXPECT_TRUE(note->isVisibleTo(&dialog));
  EXPECT_NE(note->text().toStdString().find("keep their own frame size"), std::string::npos);
  list->setCurrentIndex(2);
  emit list->activated(2);  // back to the size it had
  EXPECT_FALSE(note->isVisibleTo(&dialog));
  width->setValue(801);
  EXPECT_TRUE(note->isVisibleTo(&dialog));
  dialog.reject();
}

// The replayer page's hint names the command as the menus show it (Thumbnail > Settings...), not a
// command the editor does not have.
TEST(PrjSettingsDialogTest, TheTransitionHintNamesTheSlideSettingsCommandAsTheMenuShowsIt) {
  vl::test::ScopedScriptedDialogs dialogs;
  TPrjDataSaved project;
  TEditPrjSettings dialog(QImage{});
  dialog.LoadSettings(*project.Settings);
  std::string hint;
  // Searches every label for the hint text, whichever label holds it.
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text().contains("transitions individually")) hint = label->text().toStdString();
  EXPECT_NE(hint.find("\"Thumbnail > Settings...\""), std::string::npos) << hint;
}
