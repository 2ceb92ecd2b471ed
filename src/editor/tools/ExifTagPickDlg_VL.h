#pragma once
// The IPTC tag picker: the tags available on the left, the tags the picture is to carry on the
// right, and buttons (or double clicks) that move the selected or all tags across. The dialog can
// only grow taller.

#include <QDialog>
#include <string>
#include <vector>

#include "editor/tools/ExifViewer_VL.h"

class QLabel;
class QListWidget;
class QPushButton;

class TTagPickDlg : public QDialog {
 public:
  explicit TTagPickDlg(QWidget* parent = nullptr);

  // Fills the lists from the viewer's file.
  void Fill(const TExifViewer& viewer);
  // The tag names of each list, in list order.
  std::vector<std::string> UsedNames() const;
  std::vector<std::string> UnusedNames() const;

  void IncludeBtnClick();
  void ExcludeBtnClick();
  void IncAllBtnClick();
  void ExcAllBtnClick();

  QLabel* SrcLabel;
  QLabel* DstLabel;
  QListWidget* SrcList;
  QListWidget* DstList;
  QPushButton* IncludeBtn;
  QPushButton* IncAllBtn;
  QPushButton* ExcludeBtn;
  QPushButton* ExAllBtn;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 private:
  void Show(int srcRow, int dstRow, QListWidget* focus);
  void UpdateButtons();

  std::vector<TTagItem> src_;
  std::vector<TTagItem> dst_;
};
