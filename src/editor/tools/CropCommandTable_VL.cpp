/*
 * Holds the crop tool's command rows as one fixed table and hands out the same vector on every
 * call, so its row order is the order in which the commands reach the Selection menu. Each row
 * gives the id, the action's object name, caption and key; Ctrl with an arrow moves, Shift with an
 * arrow resizes.
 */
#include "editor/tools/CropCommandTable_VL.h"

namespace {
using C = TCropCommandId;
// clang-format off
const std::vector<TCropCommandDef> kTable = {
  {C::MoveLeft, "MoveLeftAction", "Move Left", "Ctrl+Left", "", false, false},
  {C::MoveRight, "MoveRightAction", "Move Right", "Ctrl+Right", "", false, false},
  {C::MoveUp, "MoveUpAction", "Move Up", "Ctrl+Up", "", false, false},
  {C::MoveDown, "MoveDownAction", "Move Down", "Ctrl+Down", "", false, false},
  {C::DecWidth, "DecWidthAction", "Smaller Width", "Shift+Left", "", false, false},
  {C::IncWidth, "IncWidthAction", "Larger Width", "Shift+Right", "", false, false},
  {C::DecHeight, "DecHeightAction", "Smaller Height", "Shift+Up", "", false, false},
  {C::IncHeight, "IncHeightAction", "Larger Height", "Shift+Down", "", false, false},
  {C::SetRubberbandSize, "SetRubberbandSizeAction", "Set Rubberband Size...", "", "", false, false},
};
// clang-format on
}  // namespace

// Returns a reference to the one table, never a copy.
const std::vector<TCropCommandDef>& CropCommandTable() {
  return kTable;
}
