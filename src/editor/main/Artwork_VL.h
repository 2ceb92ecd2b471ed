#pragma once
// The editor's pictures, drawn at build time (apps/vellumark/vl-make-artwork.cpp) and compiled in.

#include <QIcon>
#include <QImage>

// The 320 x 320 splash picture.
QImage SplashArtwork();
// The 40 x 285 side picture of the about box.
QImage SideArtwork();
// The 32 x 32 program icon.
QImage ProgramIconArtwork();
// Our own tool bar picture of that name (a desktop icon theme's name, "zoom-in") at 16 and 24
// pixels; null when there is none.
QIcon ToolPictureArtwork(const char* name);
