#pragma once
// Names, paths and other texts read from files and folders, as a window or a terminal may show them.
// Such a text is a stranger's: it may hold control characters that move the cursor, recolour or clear
// a terminal (or draw as boxes in a window), and markup that a Qt label or tool tip would lay out as a
// page of its own. Every place that shows one to a person goes through here.

#include <QString>
#include <string>
#include <string_view>

namespace vl {

// What becomes of the line breaks of a text: a name has none of its own, so any it holds is shown
// escaped; a message keeps its breaks ("\r\n" or "\n", shown as one "\n") and its tabs.
enum class ShownBreaks { Escaped, Kept };

// The text as it is read for display (valid UTF-8 as UTF-8, anything else as Windows-1252), with each
// control character (C0, DEL and C1) written as \xNN, one escape per byte of it in the text: ESC is
// "\x1B", U+009B (C2 9B) is "\xC2\x9B", an undefined Windows-1252 byte such as 0x81 is "\x81".
QString ShownQString(std::string_view bytes, ShownBreaks breaks = ShownBreaks::Escaped);
// The same as UTF-8, for a terminal.
std::string ShownText(std::string_view bytes, ShownBreaks breaks = ShownBreaks::Escaped);

// The text as a tool tip shows it: a tool tip takes anything that looks like markup for rich text, so
// the text goes into it escaped and laid out as plain text would be (one line per line break).
QString ShownToolTip(std::string_view bytes);

}  // namespace vl
