#pragma once
// Tells the person who double-clicked a single-file show why it cannot start, in a window of the
// desktop's own: a double-click shows nobody the error output.
// Plain POSIX and the standard library only: the stub links nothing else.

#include <string>

namespace vl::extractor {

// Shows `text` under `title` in a window through whichever of zenity, kdialog and xmessage the
// desktop has (the first found on PATH; kdialog first on KDE), started with an argument list, never
// a shell, and waits until the person closes it. Nothing is shown without a display or without any
// of the three. Whether one of them was started.
bool ShowReasonWindow(const std::string& title, const std::string& text);

}  // namespace vl::extractor
