#pragma once
// The image object page: a thin widget over TImageObjectPage. Its MainPanel is what host dialogs
// embed (the image object dialog, the menu thumbnail page): the picture, the fitting switches, the
// key colour, and buttons to pick, view and clear the picture file.

#include <QWidget>
#include <functional>
#include <string>

#include "editor/frame/ImageObjectPage_VL.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TksDBColor;
class TNiceImageDisplay;
class TPropValueList;
class TVLImageObject;
namespace vl {
class Bitmap32;
}

class TEditImageObjForm : public QWidget {
 public:
  explicit TEditImageObjForm(QWidget* parent = nullptr);

  void LoadFromObject(TVLImageObject& image);
  void LoadFromList(TPropValueList& list);
  void SaveToList(TPropValueList& list);
  void SaveToOwnList();
  // Shows the page's picture file (an image object must be loaded).
  void ShowPicture();
  // The page's file becomes name and is shown (an empty name shows no picture).
  void ShowFile(const std::string& name);
  void UpdateEnabledStates();

  void BrowseButtonClick();
  void ClearButtonClick();
  void ViewBitBtnClick();

  TImageObjectPage& Page() { return page_; }
  TNiceImageDisplay* Display() const { return display_; }

  // Shows a picture; by default in the editor's previewer (nothing before the previewer exists).
  std::function<void(const vl::Bitmap32& picture)> ViewPicture;

  QFrame* MainPanel;
  QFrame* ImgPanel;
  QCheckBox* TileCheckBox;
  QCheckBox* EnlargeToFitCheckBox;
  QCheckBox* ShrinkToFitCheckBox;
  QLabel* TranspLabel;
  TksDBColor* TranspDBColor;
  QPushButton* BrowseButton;
  QToolButton* ViewBitBtn;
  QPushButton* ClearButton;

 private:
  void Bind();

  TImageObjectPage page_;
  TNiceImageDisplay* display_ = nullptr;
};
