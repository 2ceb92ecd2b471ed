#pragma once
// Where the main window opens at a first start, before the user has sized it: a useful share of the
// screen, not the few hundred pixels the designed form has.

#include <QRect>

// Four fifths of the screen's work area each way, centred on it.
QRect FirstWindowGeometry(const QRect& workArea);
