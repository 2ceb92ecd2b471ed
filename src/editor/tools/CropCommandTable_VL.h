#pragma once
// The crop tool's command table: the Selection menu's commands with their names, captions and keys.
// The keys act in the tool's window without the menu being opened.

#include <vector>

#include "editor/base/CommandTable_VL.h"

enum class TCropCommandId {
  MoveLeft,
  MoveRight,
  MoveUp,
  MoveDown,
  DecWidth,
  IncWidth,
  DecHeight,
  IncHeight,
  SetRubberbandSize,
};

using TCropCommandDef = TCommandRow<TCropCommandId>;

// The table, in menu order.
const std::vector<TCropCommandDef>& CropCommandTable();
