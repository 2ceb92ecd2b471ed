/*
 * Sizes the first-start window from the work area alone.
 */
#include "editor/main/WindowPlacement_VL.h"

QRect FirstWindowGeometry(const QRect& workArea) {
  // A 1920×1040 area gives 1536×832; the division rounds down.
  QRect window(0, 0, workArea.width() * 4 / 5, workArea.height() * 4 / 5);
  window.moveCenter(workArea.center());
  return window;
}
