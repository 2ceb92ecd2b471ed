#pragma once
// TksMenuUtils: copies main-menu items into pop-up menus, so that a pop-up opened over the slide strip
// or a file view carries the current state of the main menu's items, and switches actions on and off.
//
// A menu item is a QAction; its Tag is the action's data() as an int (1 makes a copy visible), its
// Name the objectName. A plain item goes into the pop-up as itself: a QAction is the command and
// its menu item at once, so the pop-up shows the command's caption, check mark, enabled and visible
// state as they change, and runs it. Where the pop-up must show the item otherwise than the main
// menu (a hidden item of Tag 1) or the item opens a sub-menu, the pop-up gets a copy it owns: the
// caption, tag, name, check mark, enabled and visible state, and a trigger that runs the item; no
// shortcut (the main menu's item keeps that).

#include <QList>
#include <QString>

class QAction;
class QMenu;

class TksMenuUtils {
 public:
  // Every item of the source menu, in order, through MergeMenuItem.
  void MergeMenuItems(const QMenu& source, QMenu& popup);
  // Replaces the popup's top-level item of the same name (if any) by a fresh copy of item appended
  // at the end; a sub-menu's direct children are copied with it (without their own children).
  void MergeMenuItem(QAction& item, QMenu& popup);
  // Takes the popup's top-level item of that name out (a copy is freed); nothing when there is none.
  void RemoveMenuItem(const QString& name, QMenu& popup);
  // Enabled and visible together.
  void SetActionAvailable(QAction& action, bool on);
  void EnableActionList(const QList<QAction*>& actions, bool on);
};

// The one instance, made on first use.
TksMenuUtils& GetMenuUtils();
