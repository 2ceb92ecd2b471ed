#pragma once
// The frame editor's command table: each command's name, caption and keys. The keys act in the
// editor's window whether or not their menu shows.

#include <vector>

#include "editor/base/CommandTable_VL.h"

enum class TFrameCommandId {
  EditProperties,
  EditAnchors,
  DeleteObject,
  AddText,
  AddImage,
  AddBorder,
  AddSpace,
  EditBackground,
  RunTest,
  PaintTestMode,
  LayoutRender,
  ShowTestMenu,
};

using TFrameCommandDef = TCommandRow<TFrameCommandId>;

const std::vector<TFrameCommandDef>& FrameCommandTable();
