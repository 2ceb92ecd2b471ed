#pragma once
// A command table made into Qt actions: one action per row, named, captioned, keyed and hinted as the
// row says. The window connects their work and sets their states.

#include <QAction>
#include <QObject>
#include <map>
#include <vector>

#include "editor/base/CommandTable_VL.h"
#include "pool/Assert.h"

// Where a command's hint shows: the main window's hints follow its state and set the tool tip
// themselves; the other windows show a fixed hint both as status and as tool tip.
enum class TCommandHint { StatusTip, StatusAndToolTip };

// A new action owned by owner, looking as the row says.
QAction* MakeCommandAction(const TCommandLook& look, QObject* owner, TCommandHint hint);

// The actions of one table, made in the table's order and owned by owner.
template <typename TId>
class TCommandActions {
 public:
  TCommandActions(const std::vector<TCommandRow<TId>>& table, QObject* owner, TCommandHint hint) {
    for (const TCommandRow<TId>& row : table) {
      QAction* action = MakeCommandAction(row.Look(), owner, hint);
      byId_[row.Id] = action;
      inOrder_.push_back(action);
    }
  }

  QAction* Action(TId id) const {
    const auto it = byId_.find(id);
    VL_ASSERT(it != byId_.end(), "No action for the command");
    return it->second;
  }
  const std::vector<QAction*>& All() const { return inOrder_; }
  const std::map<TId, QAction*>& ById() const { return byId_; }

 private:
  std::map<TId, QAction*> byId_;
  std::vector<QAction*> inOrder_;
};
