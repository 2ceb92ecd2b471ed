/*
 * Holds the frame editor's commands as one static table, built once and returned by reference, so
 * every caller sees the same rows. Each row gives the command id, object name, caption, shortcut,
 * a further text column and two flags; only PaintTestMode has the first flag set. In the captions
 * "&" marks the mnemonic letter and "&&" shows a literal ampersand.
 */
#include "editor/frame/FrameCommandTable_VL.h"

namespace {
using C = TFrameCommandId;
// clang-format off
const std::vector<TFrameCommandDef> kTable = {
  {C::EditProperties, "EditObjectPropertiesAction", "&Edit Properties...", "", "", false, false},
  {C::EditAnchors, "EditAnchorsAction", "Edit &Anchors...", "", "", false, false},
  {C::DeleteObject, "DeleteObjectAction", "&Delete", "Del", "", false, false},
  {C::AddText, "Textobject1", "Text", "", "", false, false},
  {C::AddImage, "Imageobject1", "Image", "", "", false, false},
  {C::AddBorder, "Borderobject1", "Border", "", "", false, false},
  {C::AddSpace, "Space1", "Space", "", "", false, false},
  {C::EditBackground, "EditBackgroundMenuItem", "&Edit Background...", "", "", false, false},
  {C::RunTest, "Test2", "Run (Test)...", "Ctrl+R", "", false, false},
  // Checked as the paint test mode stands when the editor opens.
  {C::PaintTestMode, "TogglePaintTestMode", "Paint test mode", "", "", true, false},
  {C::LayoutRender, "Layoutrender1", "Layout && render", "", "", false, false},
  {C::ShowTestMenu, "ShowTestMenu1", "Show Test Menu", "Ctrl+Alt+T", "", false, false},
};
// clang-format on
}  // namespace

const std::vector<TFrameCommandDef>& FrameCommandTable() {
  return kTable;
}
