/*
 * Tests the menu helpers that copy a main menu's items into a pop-up, take an item back out, and
 * hide or disable actions. The first test merges the same menu three times and expects the
 * pop-up's own item followed by exactly one merged set: a disabled copy, a hidden one, a tagged
 * one made visible, and a sub-menu whose checked item still fires the original's handler. The
 * second expects a plain item to go into the pop-up as the main menu's own action and to leave it
 * without being destroyed. The third expects one availability switch to drive both enabled and
 * visible.
 */
#include "editor/frame/kestroMenuUtils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

// The object name is what the helpers look items up by: RemoveMenuItem is given "Run", not the
// caption "&Run".
QAction* Item(QMenu& menu, const char* name, const char* caption) {
  QAction* a = menu.addAction(QString::fromLatin1(caption));
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

TEST(MenuUtilsTest, MergingAgainReplacesTheEarlierCopiesAndCopiesCarryTheItemsState) {
  QMenu main;
  QAction* cut = Item(main, "Cut", "Cu&t");
  cut->setEnabled(false);
  QAction* hidden = Item(main, "Hidden", "Hidden");
  hidden->setVisible(false);
  QAction* shown = Item(main, "Tagged", "Tagged");
  shown->setVisible(false);
  shown->setData(1);  // tag 1: the pop-up shows it even where the main menu hides it
  QMenu* sub = main.addMenu(QStringLiteral("&Insert"));
  sub->menuAction()->setObjectName(QStringLiteral("Insert"));
  QAction* check = Item(*sub, "Grid", "Grid");
  check->setCheckable(true);
  check->setChecked(true);
  int runs = 0;
  QObject::connect(check, &QAction::triggered, [&] { ++runs; });

  QMenu popup;
  Item(popup, "Own", "Own item");
  // Three merges, as three openings of the pop-up would do: the count of 5 below is 1 own item
  // plus Cut, Hidden, Tagged and Insert, so each merge must replace the previous copies rather
  // than add to them.
  for (int open = 0; open < 3; ++open) GetMenuUtils().MergeMenuItems(main, popup);

  const QList<QAction*> items = popup.actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[0]->objectName(), "Own");
  EXPECT_EQ(items[1]->text(), "Cu&t");
  EXPECT_FALSE(items[1]->isEnabled());
  // Hidden is hidden in the main menu and has no tag, so it stays hidden; Tagged at index 3 is
  // hidden too but carries tag 1.
  EXPECT_FALSE(items[2]->isVisible());
  EXPECT_TRUE(items[3]->isVisible());
  ASSERT_NE(items[4]->menu(), nullptr);
  const QList<QAction*> subItems = items[4]->menu()->actions();
  ASSERT_EQ(subItems.size(), 1);
  EXPECT_TRUE(subItems[0]->isChecked());
  // The copy in the sub-menu has to reach the original action's triggered signal, so runs goes
  // from 0 to 1.
  subItems[0]->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(popup.findChildren<QMenu*>().size(), 1);  // the replaced copies' sub-menus went with them
}

TEST(MenuUtilsTest, APlainItemIsShownAsItselfAndFollowsItsCommand) {
  QMenu main;
  QAction* run = Item(main, "Run", "&Run");
  QMenu popup;
  GetMenuUtils().MergeMenuItems(main, popup);
  GetMenuUtils().MergeMenuItems(main, popup);
  ASSERT_EQ(popup.actions().size(), 1);
  // The pop-up holds the very action from the main menu, so disabling run below shows at once in
  // the pop-up without another merge.
  EXPECT_EQ(popup.actions().front(), run);
  run->setEnabled(false);
  EXPECT_FALSE(popup.actions().front()->isEnabled());
  GetMenuUtils().RemoveMenuItem(QStringLiteral("Run"), popup);
  EXPECT_TRUE(popup.actions().isEmpty());
  EXPECT_EQ(main.actions().size(), 1);  // taken out of the pop-up, not destroyed
}

TEST(MenuUtilsTest, AnUnavailableActionIsHiddenAndDisabled) {
  QAction a(QStringLiteral("A"));
  // Passing false must clear both flags, and passing true must restore both.
  GetMenuUtils().SetActionAvailable(a, false);
  EXPECT_FALSE(a.isEnabled());
  EXPECT_FALSE(a.isVisible());
  GetMenuUtils().SetActionAvailable(a, true);
  EXPECT_TRUE(a.isEnabled() && a.isVisible());
  QAction b(QStringLiteral("B"));
  GetMenuUtils().EnableActionList({&a, &b}, false);
  EXPECT_FALSE(a.isEnabled() || b.isEnabled());
}

}  // namespace
