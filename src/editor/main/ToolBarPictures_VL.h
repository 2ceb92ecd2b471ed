#pragma once
// The pictures of the tool bars' commands: the desktop icon theme's picture where the theme has
// one, else our own, drawn at build time, so that a desktop without a theme shows them too.

#include <QIcon>
#include <utility>
#include <vector>

#include "editor/main/Commands_VL.h"

// The main tool bar's commands, in order, each with its picture's name.
const std::vector<std::pair<TCommandId, const char*>>& MainToolBarCommands();
// The names of the previewer tool bar's pictures, in its order (zoom in, zoom out, rectangle, 1:1,
// quality, enlarge to fit, shrink to fit).
const std::vector<const char*>& PreviewerToolBarPictures();
// The theme's picture of the name, else ours.
QIcon ToolBarPicture(const char* name);
