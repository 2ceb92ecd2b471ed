// A menu shows the state of the list the user works in however it is opened: from the keyboard (Alt
// and the menu's letter, which takes the focus into the menu bar, or the menu key) as with the mouse,
// and a right click while the window still waits for its activation (right after start-up or a
// question box) as any other.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <ostream>
#include <tuple>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/MainPopups_VL.h"

namespace {

using Items = std::vector<std::string>;

// What the user did before opening the menu.
enum class TState { FilesPictureClicked, FilesAllSelectedWithProject, SlideClicked };
enum class TMenuKind { Thumbnail, Project, ItemPopup };
enum class TOpener { Keys, Mouse };

struct MenuCase {
  const char* Name;
  TState State;
  TMenuKind Menu;
  // "-" a separator, a greyed item's name in brackets.
  Items Expected;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.Name;
}

// A picture of the Files tab has no settings of its own: those are a slide's.
const Items kFilesPicture = {"ViewThumbnailAction",
                             "ViewFullscreenAction",
                             "EditThumbnailContentsAction",
                             "(EditThumbnailPropertiesAction)",
                             "-",
                             "ZoomMenu",
                             "SwitchesMenu",
                             "-",
                             "DelFileAction",
                             "SaveImageAsConvertedAction",
                             "AdjustAction",
                             "CropAction",
                             "ExifAction",
                             "-",
                             "AddToRepositoryAction"};

const MenuCase kCases[] = {
    {"FilesPictureThumbnailMenu", TState::FilesPictureClicked, TMenuKind::Thumbnail, kFilesPicture},
    {"FilesPicturePopup", TState::FilesPictureClicked, TMenuKind::ItemPopup, kFilesPicture},
    {"SelectAllProjectMenu",
     TState::FilesAllSelectedWithProject,
     TMenuKind::Project,
     {"RunPrjAction", "OutputPrjAction", "EditPrjSettingsAction", "-", "AddAllThumbsAction",
      "AddThumbnailsAction", "InsertThumbnailsAction", "-", "InsertMenuAction", "InsertComplexAction", "-",
      "InheritTransitionsAction", "InheritTimeOutAction"}},
    {"SlideThumbnailMenu",
     TState::SlideClicked,
     TMenuKind::Thumbnail,
     {"ViewThumbnailAction", "ViewFullscreenAction", "EditThumbnailContentsAction",
      "EditThumbnailPropertiesAction", "-", "ZoomMenu", "SwitchesMenu", "-", "DelSlideAction",
      "DelFileInProjectAction", "TransformThumbnailToComplexAction", "SaveImageAsConvertedAction",
      "AdjustAction", "CropAction", "-", "AddToRepositoryAction"}},
};

class KeyboardMenusTest : public MainWindowTest {
 protected:
  void Reach(TState state) {
    switch (state) {
      case TState::FilesPictureClicked:
        Click(FilesItem("b.bmp"));
        break;
      case TState::FilesAllSelectedWithProject:
        Act(TCommandId::PrjNew)->trigger();
        Click(FilesItem("b.bmp"));
        Press(Qt::Key_A, Qt::ControlModifier);
        break;
      case TState::SlideClicked:
        Click(ItemOf(StripOfAllFiles(), "b.bmp"));
        break;
    }
  }

  // The menu opened as the opener says; null when none opens.
  QMenu* Open(TMenuKind kind, TOpener opener) {
    if (kind == TMenuKind::ItemPopup) {
      if (opener == TOpener::Keys) {
        PressMenuKey();
      } else {
        TVLNodeIconView* current = Form().ActiveListView() ? Form().ActiveListView()->CurrentItem() : nullptr;
        if (current == nullptr) return nullptr;
        RightClick(*current);
      }
      return OpenedMenu();
    }
    QMenu* menu = kind == TMenuKind::Thumbnail ? Form().ThumbnailMenu : Form().ProjectMenu;
    if (opener == TOpener::Keys) {
      Press(kind == TMenuKind::Thumbnail ? Qt::Key_N : Qt::Key_P, Qt::AltModifier);
    } else {
      QMenuBar* bar = Form().menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                        bar->actionGeometry(menu->menuAction()).center());
    }
    return OpenedMenu();
  }
};

class KeyboardMenusTable : public KeyboardMenusTest,
                           public testing::WithParamInterface<std::tuple<MenuCase, TOpener>> {};

TEST_P(KeyboardMenusTable, ShowsTheStateOfTheListWorkedIn) {
  const auto& [c, opener] = GetParam();
  Reach(c.State);
  QMenu* menu = Open(c.Menu, opener);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Shown(*menu), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Menus, KeyboardMenusTable,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(TOpener::Keys, TOpener::Mouse)),
                         [](const testing::TestParamInfo<std::tuple<MenuCase, TOpener>>& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) == TOpener::Keys ? "ByKeys" : "ByMouse");
                         });

TEST_F(KeyboardMenusTest, ARightClickBeforeTheWindowIsActiveAgainShowsTheItemsState) {
  // Another window (a question box just closed) still has the activation when the click comes.
  QDialog box;
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  RightClick(FilesItem("b.bmp"));
  QMenu* menu = OpenedMenu();
  ASSERT_EQ(menu, Form().Popups->SourceThumbnailPopupMenu);
  EXPECT_EQ(Shown(*menu), kFilesPicture);
}

}  // namespace
