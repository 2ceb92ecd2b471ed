#pragma once
// The small dialog of a running TksProgress: the main job's label and bar, an optional sub job's
// label and bar, and one button that cancels while the work runs and closes the dialog after it.
// While shown it keeps the application's other windows disabled.

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class TksProgress;

class TProgressDialog : public QDialog {
 public:
  explicit TProgressDialog(TksProgress& progress);
  ~TProgressDialog() override;

  // Labels, bars and their visibility from the progress; repaints at once.
  void UpdateDisplay();
  // After the work: the bars go, the button reads "&Close" and the label "Done <job>". A summary
  // shows below it, and the other windows are given back: the dialog is then only a notice.
  void ShowDone(const QString& summary = {});
  void CloseButtonClick();

  QLabel* MainJobLabel;
  QProgressBar* MainJobProgressBar;
  QLabel* SubJobLabel;
  QProgressBar* SubJobProgressBar;
  QPushButton* CloseButton;
  QTimer UpdateTickTimer;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void EnableOtherWindows();

  TksProgress& progress_;
  std::vector<QPointer<QWidget>> disabled_;
};
