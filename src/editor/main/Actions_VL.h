#pragma once
// The command table made into Qt actions: one QAction per command, named after it, with its
// caption, shortcut and hint. The main window connects their work and asks for their states to be
// recomputed after every change (UpdateActions).

#include <QObject>

#include "editor/base/CommandActions_VL.h"
#include "editor/main/Commands_VL.h"

class QAction;

class TEditorActions : public QObject {
 public:
  explicit TEditorActions(QObject* parent = nullptr);

  QAction* Action(TCommandId id) const;
  // Applies every command's rule to its action.
  void UpdateActions(const TEditorState& state);

 private:
  TCommandActions<TCommandId> actions_;
};
