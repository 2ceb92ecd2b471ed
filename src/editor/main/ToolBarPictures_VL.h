#pragma once
// The pictures of the tool bars' commands: the desktop icon theme's picture where the theme has
// one that reads as enabled, else our own, drawn at build time, so that a desktop without a theme
// shows them too. Some themes keep pale grey pictures for older names (GNOME's Adwaita does, for
// "zoom-in", "media-playback-start" ...): on a light tool bar they look like disabled commands.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <utility>
#include <vector>

#include "editor/main/Commands_VL.h"

// The main tool bar's commands, in order, each with its picture's name.
const std::vector<std::pair<TCommandId, const char*>>& MainToolBarCommands();
// The names of the previewer tool bar's pictures, in its order (zoom in, zoom out, rectangle, 1:1,
// quality, enlarge to fit, shrink to fit).
const std::vector<const char*>& PreviewerToolBarPictures();
// The theme's picture of the name, unless it has none or it reads as disabled on the tool bar;
// else ours.
QIcon ToolBarPicture(const char* name);
// Whether a picture reads as a disabled command's on a bar of the colour `bar`: it has no colour of
// its own and its shade hardly differs from the bar's.
bool ReadsAsDisabled(const QImage& picture, const QColor& bar);
