#pragma once
// TViewControllerForm: the previewer window ("Slide Preview"). It shows one view at a time, full
// screen, floating, or docked in the main window's preview panel.

#include <QWidget>

class TViewerActions;

class TViewControllerForm : public QWidget {
 public:
  explicit TViewControllerForm(TViewerActions& actions);
  ~TViewControllerForm() override;

  // 0 not shown, 1 full screen, 2 floating, 3 docked.
  int Mode() const { return mode_; }
  bool HasView() const { return false; }

 private:
  TViewerActions& actions_;
  int mode_ = 0;
};
