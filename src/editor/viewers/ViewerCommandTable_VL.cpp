/*
 * Holds the previewer's command rows in one fixed vector and hands it out by reference. Each row
 * gives the command id, action name, caption, shortcut, hint and two boolean flags, in the
 * TCommandRow layout. The rows follow TViewerCommandId's declaration order, so a row's position
 * equals its id's underlying value (Previous is row 0, AspectNone row 24). An empty shortcut or
 * hint string means the command has none.
 */
#include "editor/viewers/ViewerCommandTable_VL.h"

namespace {
using C = TViewerCommandId;
// clang-format off
const std::vector<TViewerCommandDef> kTable = {
  {C::Previous, "ViewPrevNodeAction", "&Previous", "Left", "View Previous Thumbnail", false, false},
  {C::Next, "ViewNextNodeAction", "&Next", "Right", "View Next Thumbnail", false, false},
  {C::ZoomIn, "ZoomInAction", "Zoom &In", "Num++", "Zoom In", false, false},
  {C::ZoomOut, "ZoomOutAction", "Zoom &Out", "Num+-", "Zoom Out", false, false},
  {C::ZoomRect, "ZoomRectAction", "Zoom &Rectangle", "Ctrl+R", "Zoom in an Rectangle", true, false},
  {C::ZoomOneToOne, "ZoomRevertToNormalAction", "Zoom 1:1", "Ctrl+N", "Revert to normal size", false, false},
  {C::Enhance, "EnhanceAction", "Quality Enhancement", "", "Enhance zoom- and stretch quality when resizing graphics", true, false},
  {C::FloatingWindow, "FloatingWindowAction", "Floating Window", "", "", true, false},
  {C::EnlargeToFit, "EnlargeToFitAction", "&Enlarge to Fit", "Ctrl+E", "Enlarge image to fit client area", true, false},
  {C::ShrinkToFit, "ShrinkToFitAction", "&Shrink to Fit", "Ctrl+S", "Shrink image to fit client area", true, true},
  {C::Center, "CenterAction", "&Center", "", "Center the image", true, true},
  {C::Tile, "TileAction", "&Tile", "", "Tile the image", true, false},
  {C::QuitOnClick, "QuitOnClickAction", "Close When Clicked", "", "If on then a mouse click on the image wil close the viewer", true, true},
  {C::Preferences, "PrefsAction", "&Preferences...", "", "Set settings persistent from time to time", false, false},
  {C::ShowMenu, "ShowMenuAction", "Show Menu", "Ctrl+M", "Make the menu visible", true, true},
  {C::Close, "CloseAction", "Close Preview", "Esc", "Close the viewer", false, false},
  {C::FullScreen, "FullScreenAction", "Full Screen", "", "", true, false},
  {C::CloseDocked, "CloseDockedAction", "Close Preview Window", "", "Close the previewer window", false, false},
  {C::DeleteFile, "DeleteFileAction", "Delete File", "", "", false, false},
  {C::DeleteSlide, "DeleteSlideInPrjAction", "Delete slide from project", "", "", false, false},
  {C::AspectTop, "AspectTopAction", "Aspect Cropping - Cut from bottom", "F9", "Cut from bottom", true, false},
  {C::AspectBottom, "AspectBottomAction", "Aspect Cropping - Cut from top", "F10", "Cut from top", true, false},
  {C::AspectLeft, "AspectLeftAction", "Aspect Cropping - Cut from right side", "F11", "Cut from right", true, false},
  {C::AspectRight, "AspectRightAction", "Aspect Cropping - Cut from left side", "F12", "Cut from left", true, false},
  {C::AspectNone, "AspectNoneAction", "AspectNoneAction", "", "Center", true, true},
};
// clang-format on
}  // namespace

// The vector has static storage, so the returned reference stays valid until program end and no
// copy is made. Keep a new row in the enum's position, or position lookups will pair ids with the
// wrong rows.
const std::vector<TViewerCommandDef>& ViewerCommandTable() {
  return kTable;
}
