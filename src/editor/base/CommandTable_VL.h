#pragma once
// The shape every window's command table has: one row per command with its action's object name,
// caption, keys, hint and check mark, under an id of the window's own. A window makes its actions
// from its table (CommandActions_VL), one action per row, so each command's texts and keys are
// written in one place; the table checks read any window's rows alike (TCommandLook).

#include <string>
#include <vector>

#include "pool/Assert.h"

// A row as the generic parts read it, whatever the window's ids.
struct TCommandLook {
  const char* Name;      // the action's object name
  const char* Caption;   // with its "&" accelerator
  const char* Shortcut;  // QKeySequence text in its portable form; empty for none
  const char* Hint;      // status tip; empty for none
  bool Checkable;
  bool InitiallyChecked;
};

template <typename TId>
struct TCommandRow {
  TId Id;
  const char* Name;
  const char* Caption;
  const char* Shortcut;
  const char* Hint;
  bool Checkable;
  bool InitiallyChecked;

  TCommandLook Look() const { return {Name, Caption, Shortcut, Hint, Checkable, InitiallyChecked}; }
};

template <typename TId>
const TCommandRow<TId>& FindCommandRow(const std::vector<TCommandRow<TId>>& table, TId id) {
  for (const TCommandRow<TId>& row : table)
    if (row.Id == id) return row;
  VL_ASSERT(false, "Command missing from the table");
  return table.front();
}

template <typename TId>
std::vector<TCommandLook> CommandLooks(const std::vector<TCommandRow<TId>>& table) {
  std::vector<TCommandLook> looks;
  for (const TCommandRow<TId>& row : table) looks.push_back(row.Look());
  return looks;
}

// The shortcuts that more than one command of the list carries, each once.
std::vector<std::string> RepeatedShortcuts(const std::vector<TCommandLook>& looks);
