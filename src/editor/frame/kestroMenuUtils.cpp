/*
 * Copies main-menu actions into pop-up menus, and switches actions on and off. Plain items are
 * shared with the pop-up; a hidden Tag-1 item and every item that opens a sub-menu are copied with
 * the pop-up as parent, so RemoveMenuItem deletes the copies and only detaches shared items.
 */
#include "editor/frame/kestroMenuUtils.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

// A copy of item owned by owner: the fields a menu shows, and a trigger that runs the original.
QAction* CopyOf(QAction& item, QObject* owner) {
  auto* copy = new QAction(item.text(), owner);
  copy->setObjectName(item.objectName());
  copy->setData(item.data());
  copy->setCheckable(item.isCheckable());
  copy->setChecked(item.isChecked());
  copy->setEnabled(item.isEnabled());
  // A hidden item with Tag 1 shows in the copy.
  copy->setVisible(item.isVisible() || item.data().toInt() == 1);
  copy->setIcon(item.icon());
  copy->setSeparator(item.isSeparator());
  // With &item as context the connection ends when the original is destroyed, so the lambda never
  // runs on a deleted item.
  QObject::connect(copy, &QAction::triggered, &item, [&item] { item.trigger(); });
  return copy;
}

// The item itself, unless the pop-up must show it otherwise than its menu does.
QAction* SharedOrCopy(QAction& item, QObject* owner) {
  const bool shownOnlyHere = !item.isVisible() && item.data().toInt() == 1;
  return shownOnlyHere ? CopyOf(item, owner) : &item;
}

}  // namespace

void TksMenuUtils::MergeMenuItems(const QMenu& source, QMenu& popup) {
  const QList<QAction*> items = source.actions();
  for (QAction* item : items) MergeMenuItem(*item, popup);
}

void TksMenuUtils::MergeMenuItem(QAction& item, QMenu& popup) {
  RemoveMenuItem(item.objectName(), popup);
  if (item.menu() == nullptr) {
    popup.addAction(SharedOrCopy(item, &popup));
    return;
  }
  // A sub-menu item is always copied, with a new QMenu owned by the pop-up. A child that opens its
  // own sub-menu becomes a copy without that sub-menu.
  QAction* copy = CopyOf(item, &popup);
  auto* subCopy = new QMenu(item.text(), &popup);
  for (QAction* child : item.menu()->actions())
    subCopy->addAction(child->menu() ? CopyOf(*child, subCopy) : SharedOrCopy(*child, subCopy));
  copy->setMenu(subCopy);
  popup.addAction(copy);
}

void TksMenuUtils::RemoveMenuItem(const QString& name, QMenu& popup) {
  const QList<QAction*> present = popup.actions();
  for (QAction* old : present) {
    if (old->objectName() != name) continue;
    popup.removeAction(old);
    // Only objects the pop-up owns are deleted; a shared item is detached only.
    if (old->parent() == &popup) {
      if (QMenu* sub = old->menu(); sub && sub->parent() == &popup) delete sub;
      delete old;
    }
    // Only the first item with that name goes.
    return;
  }
}

void TksMenuUtils::SetActionAvailable(QAction& action, bool on) {
  action.setEnabled(on);
  action.setVisible(on);
}

void TksMenuUtils::EnableActionList(const QList<QAction*>& actions, bool on) {
  for (QAction* action : actions) action->setEnabled(on);
}

TksMenuUtils& GetMenuUtils() {
  static TksMenuUtils utils;
  return utils;
}
