#pragma once
// The main window's status bar: panel 0 the hint (300 wide), panel 1 a progress panel (100 wide,
// drawn blank: nothing in the program drives it), panel 2 an information text (300 wide) and
// panel 3 the modified mark (22 wide, right-aligned). No size grip.

#include <QStatusBar>
#include <string>

class QLabel;

class TVLStatusBar : public QStatusBar {
 public:
  explicit TVLStatusBar(QWidget* parent = nullptr);

  void SetHintText(const std::string& text);
  void SetInfoText(const std::string& text);
  // Panel 3 reads "Modified" or nothing.
  void SetModified(bool flag);

  QLabel* HintPanel;
  QWidget* ProgressPanel;
  QLabel* InfoPanel;
  QLabel* ModifiedPanel;
};
