#pragma once
// What a label (a tool tip, a message box's text) shows a person, for the tests of names read from
// files and folders.

#include <QString>

class QLabel;

namespace vl::test {

// The label's text as Qt lays it out, as plain text: the text itself where the label shows it as
// plain text, else what its markup comes to.
QString TextAsShown(const QLabel& label);

// The tool tip on the screen, null when none shows.
QLabel* ShownToolTip();

}  // namespace vl::test
