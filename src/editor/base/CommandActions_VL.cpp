/*
 * Turns one command row into a QAction owned by the given object.
 */
#include "editor/base/CommandActions_VL.h"

#include <QKeySequence>

QAction* MakeCommandAction(const TCommandLook& look, QObject* owner, TCommandHint hint) {
  auto* action = new QAction(QString::fromUtf8(look.Caption), owner);
  action->setObjectName(QString::fromUtf8(look.Name));
  // An empty shortcut or hint leaves the action without one; a shortcut is parsed from its
  // portable text.
  if (*look.Shortcut)
    action->setShortcut(
        QKeySequence::fromString(QString::fromUtf8(look.Shortcut), QKeySequence::PortableText));
  if (*look.Hint) {
    action->setStatusTip(QString::fromUtf8(look.Hint));
    if (hint == TCommandHint::StatusAndToolTip) action->setToolTip(QString::fromUtf8(look.Hint));
  }
  action->setCheckable(look.Checkable);
  // Only a checkable action takes the row's initial check mark.
  if (look.Checkable) action->setChecked(look.InitiallyChecked);
  return action;
}
