/*
 * Wraps the command table in Qt actions. Each UpdateActions call copies every command's computed
 * enabled, visible, caption and hint values onto its QAction.
 */
#include "editor/main/Actions_VL.h"

#include <QAction>

#include "pool/kestroStrings.h"

TEditorActions::TEditorActions(QObject* parent)
    : QObject(parent), actions_(CommandTable(), this, TCommandHint::StatusTip) {}

QAction* TEditorActions::Action(TCommandId id) const {
  return actions_.Action(id);
}

void TEditorActions::UpdateActions(const TEditorState& state) {
  for (const auto& [id, action] : actions_.ById()) {
    const TCommandState s = CommandState(id, state);
    action->setEnabled(s.Enabled);
    action->setVisible(s.Visible);
    if (!s.Caption.empty()) action->setText(vl::ToDisplayQString(s.Caption));
    // A rule with an empty hint falls back to the table row's hint. A state hint, such as
    // GotoSubFolder's folder, replaces it only while the rule supplies one.
    const std::string& hint = s.Hint.empty() ? std::string(Command(id).Hint) : s.Hint;
    action->setStatusTip(vl::ToDisplayQString(hint));
    action->setToolTip(vl::ToDisplayQString(hint));  // empty: Qt shows the caption
  }
}
