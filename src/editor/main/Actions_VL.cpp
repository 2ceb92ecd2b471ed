#include "editor/main/Actions_VL.h"

#include <QAction>
#include <QKeySequence>

#include "pool/Assert.h"
#include "pool/kestroStrings.h"

TEditorActions::TEditorActions(QObject* parent) : QObject(parent) {
  for (const TCommandDef& def : CommandTable()) {
    auto* action = new QAction(QString::fromUtf8(def.Caption), this);
    action->setObjectName(def.Name);
    if (*def.Shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(def.Shortcut)));
    if (*def.Hint) action->setStatusTip(QString::fromUtf8(def.Hint));
    action->setCheckable(def.Checkable);
    if (def.Checkable) action->setChecked(def.InitiallyChecked);
    actions_[def.Id] = action;
  }
}

QAction* TEditorActions::Action(TCommandId id) const {
  const auto it = actions_.find(id);
  VL_ASSERT(it != actions_.end(), "No action for the command");
  return it->second;
}

void TEditorActions::UpdateActions(const TEditorState& state) {
  for (const auto& [id, action] : actions_) {
    const TCommandState s = CommandState(id, state);
    action->setEnabled(s.Enabled);
    action->setVisible(s.Visible);
    if (!s.Caption.empty()) action->setText(vl::ToDisplayQString(s.Caption));
    const std::string& hint = s.Hint.empty() ? std::string(Command(id).Hint) : s.Hint;
    action->setStatusTip(vl::ToDisplayQString(hint));
    action->setToolTip(vl::ToDisplayQString(hint));  // empty: Qt shows the caption
  }
}
