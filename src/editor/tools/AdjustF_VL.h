#pragma once
// The picture adjust dialog ("Adjust Picture"): brightness, contrast, gamma, quarter turns, mirroring,
// grey, negative, sharpen and smooth, each applied to a working copy shown in a preview, with one
// level of undo. The result replaces the picture file (after a warning) or is saved as a copy; a
// failed save says why and leaves the dialog open. The logic lives in TAdjustSession.
//
// The caller gives the picture file before showing the dialog (SetMediaFile), and may set what
// happens after the file was replaced and what the big view button shows.

#include <functional>
#include <string>

#include "editor/tools/AdjustSession_VL.h"
#include "platform/widgets/kestroEditPopup.h"

class QFrame;
class QPushButton;
class QSlider;
class QStackedWidget;
class TksFlexGroupBox;
class TNiceImageDisplay;

class TAdjustForm : public TksEditPopup {
 public:
  explicit TAdjustForm(QWidget* parent = nullptr);
  ~TAdjustForm() override;

  // Loads the picture file and shows it.
  void SetMediaFile(const std::string& fileName);

  // Runs after the picture file was replaced (the caller refreshes the slide's thumbnail).
  std::function<void()> OnOriginalReplaced;
  // Shows the picture large (the previewer); the button is hidden while unset.
  std::function<void(const vl::Bitmap32&)> OnBigView;
  // Asks for the name of a copy, starting from the suggested one; empty when cancelled. Unset, the
  // image save dialog of the dialog service asks.
  std::function<std::string(const std::string& suggested)> ChooseSaveFile;

  void Apply(TAdjustOp op, int parameter = 0);
  void UndoButtonClick();
  void OKButtonClick();
  // "Save as Copy".
  void Button1Click();
  void BigViewButtonClick();
  void ShowParameterBox(QWidget* box);

  TAdjustSession Session;
  TNiceImageDisplay* Display;
  QPushButton* Button1;
  QPushButton* UndoButton;
  QPushButton* BigViewButton;
  QFrame* LeftSidePanel;
  QFrame* FuncButtonsPanel;
  QStackedWidget* ControlPanel;
  QFrame* PreviewPanel;
  TksFlexGroupBox* BrightnessContrastBox;
  TksFlexGroupBox* GammaBox;
  QSlider* BrightnessTrackBar;
  QSlider* GammaTrackBar;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPicture();
  void UpdateButtons();
  std::string DialogSaveFile(const std::string& suggested) const;
  bool SaveResult(const std::string& fileName);
};

// Registers TAdjustForm with the form factory under its class name.
void RegisterAdjustForm();
