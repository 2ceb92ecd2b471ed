#pragma once
// Breaking a paragraph into lines at blanks for a width, apart from the fonts that measure it.

#include <QString>
#include <functional>
#include <vector>

namespace vl {

// The lines of para at most width wide: a line takes words while they fit, a word that does not fit
// on an empty line stays there alone, and the blanks at a break belong to no line. A word is the
// blanks before it and its letters. measure gives the width of a piece from a line's start.
std::vector<QString> WrapParagraph(const QString& para, int width,
                                   const std::function<int(const QString&)>& measure);

}  // namespace vl
