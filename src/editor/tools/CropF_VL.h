#pragma once
// The crop tool: cuts a rectangle out of a slide's picture with a rubber band, with magnifiers, a
// result preview and one undo level, then replaces the picture file or saves the result as a copy.
// The file is touched only when the user confirms a save. The logic lives in CropModel; this form
// wires the view, the buttons and the saves.

#include <QPointer>
#include <functional>
#include <string>

#include "editor/tools/CropModel_VL.h"
#include "platform/widgets/kestroEditPopup.h"

class CropCanvas;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QTimer;
class TNiceImageDisplay;

class TCropForm : public TksEditPopup {
 public:
  explicit TCropForm(QWidget* parent = nullptr);

  // Loads the picture to crop. A file that cannot be read shows the image machine's error picture,
  // which can be cropped and saved as a copy, but never written over the file.
  void LoadPicture(const std::string& fileName);
  bool LoadFailed() const { return loadFailed_; }

  // Called after the original file was replaced, so that its thumbnail is made again.
  std::function<void()> OnOriginalReplaced;
  // Shows a picture in the previewer; the view button is off while this is unset.
  std::function<void(const vl::Bitmap32&)> ViewBitmap;

  // Handlers, public so that the commands and tests can press them.
  bool CropButtonClick();
  void UndoButtonClick();
  void ReplaceOriginalClick();
  void SaveAsButtonClick();
  void SetRubberbandSizeActionExecute();
  void Nudge(NudgeKind kind, NudgeDirection direction);
  // One step of the automatic shrink; false once it has ended.
  bool ShrinkStep();
  // True when the band covers the picture, or the user let it be cropped now and the crop took place.
  bool CheckSelection();
  void UpdateButtons();

  CropModel Model;
  CropCanvas* ImgView;
  QSlider* MagnMagnification;
  QSlider* GaugeBar4;
  QLabel* CornerImages[4];
  QFrame* ResultPanel;
  TNiceImageDisplay* ResultDisplay;  // the result, shrunk to fit
  QPlainTextEdit* InstructionsMemo;
  QCheckBox* ShowMagnifierCheckBox;
  QPushButton* SelectMagnifierButton;
  QPushButton* SelectRubberButton;
  QPushButton* OneToOneButton;
  QPushButton* CropButton;
  QPushButton* UndoButton;
  QPushButton* BigViewButton;
  QPushButton* SaveAsButton;
  QAction* SetRubberbandSizeAction;
  QTimer* Timer;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PictureChanged();
  bool SaveResult(const std::string& fileName);
  std::string ChooseSaveFile(const std::string& suggested) const;

  std::string fileName_;
  bool loadFailed_ = false;
  int quality_ = -1;
  // Where the running automatic shrink stops; set when it starts.
  int shrinkEnd_ = 0;
  bool shrinking_ = false;
  std::vector<QAction*> layerActions_;
};
