/*
 * Lists a menu's visible actions by object name, folding separators into single dashes between
 * shown items.
 */
#include "ShownMenuItems.h"

#include <QAction>

namespace vl::test {

std::vector<std::string> ShownMenuItems(const QMenu& menu, bool markGreyed) {
  std::vector<std::string> shown;
  bool separator = false;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    if (action->isSeparator()) {
      // A dash stays pending only once an item is shown, and goes out before the next shown item,
      // so runs and trailing separators vanish.
      separator = !shown.empty();
      continue;
    }
    if (separator) shown.push_back("-");
    separator = false;
    const std::string name = action->objectName().toStdString();
    shown.push_back(!markGreyed || action->isEnabled() ? name : "(" + name + ")");
  }
  return shown;
}

}  // namespace vl::test
