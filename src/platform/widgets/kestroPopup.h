#pragma once
// Base of the edit dialogs: a content panel (EditPanel, 7 pixels of border) above a 38 pixel high
// button panel (ButtonsPanel) whose right part (ButtonAlignPanel, 280 wide) holds the buttons.
// Client area 536 by 348.

#include <QDialog>

class QFrame;

class TksPopup : public QDialog {
 public:
  explicit TksPopup(QWidget* parent = nullptr);

  QFrame* ButtonsPanel;
  QFrame* ButtonAlignPanel;
  QFrame* EditPanel;
};
