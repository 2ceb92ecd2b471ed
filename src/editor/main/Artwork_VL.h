#pragma once
// The editor's pictures, drawn at build time (apps/vellumark/vl-make-artwork.cpp) and compiled in.

#include <QImage>

// The 320 x 320 splash picture.
QImage SplashArtwork();
// The 40 x 285 side picture of the about box.
QImage SideArtwork();
// The 32 x 32 program icon.
QImage ProgramIconArtwork();
