#pragma once
// The previewer's command table: each command's name, caption, keys, hint and check mark. Its keys
// act only in the previewer's own window; the main window shows some of these commands through
// items of its own that carry no keys (TViewerActions::MakeZoomMenu and the others).

#include <vector>

#include "editor/base/CommandTable_VL.h"

enum class TViewerCommandId {
  Previous,
  Next,
  ZoomIn,
  ZoomOut,
  ZoomRect,
  ZoomOneToOne,
  Enhance,
  FloatingWindow,
  EnlargeToFit,
  ShrinkToFit,
  Center,
  Tile,
  QuitOnClick,
  Preferences,
  ShowMenu,
  Close,
  FullScreen,
  CloseDocked,
  DeleteFile,
  DeleteSlide,
  AspectTop,
  AspectBottom,
  AspectLeft,
  AspectRight,
  AspectNone,
};

using TViewerCommandDef = TCommandRow<TViewerCommandId>;

// The table, in the order of TViewerActions::AllActions.
const std::vector<TViewerCommandDef>& ViewerCommandTable();
