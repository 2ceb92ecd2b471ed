// Every window's command table, checked alike: one action per command looking as its row says, and
// within a window no key used by two commands, including the main window while the previewer is
// docked in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/base/CommandTable_VL.h"
#include "editor/frame/EditFrameF_VL.h"
#include "editor/frame/FrameCommandTable_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/tools/CropCommandTable_VL.h"
#include "editor/tools/CropF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "editor/viewers/ViewerCommandTable_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "previewer/FakeViewerHost.h"

namespace {

std::string KeyText(const QKeySequence& keys) {
  return keys.toString(QKeySequence::PortableText).toStdString();
}

// A window's commands and the window's part that makes their actions (it owns them).
struct Scope {
  const char* window;
  std::vector<TCommandLook> commands;
  std::function<std::unique_ptr<QObject>()> make;
};

class CommandTables : public ::testing::Test {
 protected:
  CommandTables() {
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project_.Settings.get(), &project_);
    frame_ = dynamic_cast<TFrameNodeData*>(node.get());
    project_.AddNode(std::move(node));
  }

  std::vector<Scope> Scopes() {
    return {
        {"main window", CommandLooks(CommandTable()), [] { return std::make_unique<TEditorActions>(); }},
        {"previewer", CommandLooks(ViewerCommandTable()),
         [this] { return std::make_unique<TViewerActions>(host_); }},
        {"frame editor", CommandLooks(FrameCommandTable()),
         [this] { return std::make_unique<TEditFrameForm>(*frame_); }},
        {"crop tool", CommandLooks(CropCommandTable()), [] { return std::make_unique<TCropForm>(); }},
    };
  }

  TPrjDataSaved project_;
  TFrameNodeData* frame_ = nullptr;
  vl::test::FakeHost host_;
};

TEST_F(CommandTables, EachCommandHasOneActionLookingAsItsRowSays) {
  for (const Scope& scope : Scopes()) {
    SCOPED_TRACE(scope.window);
    const std::unique_ptr<QObject> owner = scope.make();
    for (const TCommandLook& command : scope.commands) {
      const QList<QAction*> actions = owner->findChildren<QAction*>(command.Name);
      ASSERT_EQ(actions.size(), 1) << command.Name;
      const QAction& action = *actions.front();
      EXPECT_EQ(action.text().toStdString(), command.Caption) << command.Name;
      EXPECT_EQ(KeyText(action.shortcut()), command.Shortcut) << command.Name;
      EXPECT_EQ(action.statusTip().toStdString(), command.Hint) << command.Name;
      EXPECT_EQ(action.isCheckable(), command.Checkable) << command.Name;
    }
  }
}

TEST_F(CommandTables, AKeyBelongsToOneCommandOfAWindow) {
  for (const Scope& scope : Scopes()) {
    SCOPED_TRACE(scope.window);
    EXPECT_EQ(RepeatedShortcuts(scope.commands), std::vector<std::string>());
    // The window's other items (buttons of its tool bar, hidden menu items) take no command's key.
    const std::unique_ptr<QObject> owner = scope.make();
    std::map<std::string, int> uses;
    for (const QAction* action : owner->findChildren<QAction*>())
      if (!action->shortcut().isEmpty()) ++uses[KeyText(action->shortcut())];
    for (const auto& [key, count] : uses) EXPECT_EQ(count, 1) << key;
  }
}

TEST(CommandTableChecks, RepeatedShortcutsNamesEachKeyUsedTwiceOnce) {
  const std::vector<TCommandLook> looks = {
      {"A", "A", "Ctrl+R", "", false, false}, {"B", "B", "", "", false, false},
      {"C", "C", "Ctrl+R", "", false, false}, {"D", "D", "F5", "", false, false},
      {"E", "E", "Ctrl+R", "", false, false}, {"F", "F", "", "", false, false},
  };
  EXPECT_EQ(RepeatedShortcuts(looks), std::vector<std::string>({"Ctrl+R"}));
  EXPECT_EQ(RepeatedShortcuts({looks[0], looks[1], looks[3]}), std::vector<std::string>());
}

// Docked, the previewer's picture shows in the main window, whose menus and tool bar carry some of
// the previewer's commands. Those items carry no keys: Ctrl+R, Ctrl+S and Ctrl+E stay the main
// window's. The previewer's own actions act only in its own window, hidden while it is docked.
TEST_F(CommandTables, DockedThePreviewerTakesNoKeyOfTheMainWindow) {
  TViewerActions viewer(host_);
  QWidget mainWindow;
  std::vector<QAction*> held;
  for (QMenu* menu : {viewer.MakeZoomMenu(&mainWindow), viewer.MakeSwitchesMenu(&mainWindow)})
    for (QAction* item : menu->actions()) held.push_back(item);
  QToolBar bar(&mainWindow);
  for (QAction* item : viewer.FillToolBar(bar)) held.push_back(item);
  ASSERT_FALSE(held.empty());

  std::vector<TCommandLook> keys = CommandLooks(CommandTable());
  std::vector<std::string> heldKeys;
  heldKeys.reserve(held.size());  // the looks point into it
  for (const QAction* item : held) {
    heldKeys.push_back(KeyText(item->shortcut()));
    keys.push_back({"held", "held", heldKeys.back().c_str(), "", false, false});
  }
  EXPECT_EQ(RepeatedShortcuts(keys), std::vector<std::string>());
  for (const QAction* item : held) EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
  for (const QAction* action : viewer.AllActions())
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut) << action->text().toStdString();
}

}  // namespace
