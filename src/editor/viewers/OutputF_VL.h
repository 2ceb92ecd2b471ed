#pragma once
// The output wizard: the dialog through which the user publishes the open project. The user picks an
// output type and a destination folder, adjusts the details on the pages, presses "Go" as often as
// wanted (each press publishes once, under a progress dialog with Cancel) and tries the result with
// "Test Result". The settings kept with the project are read from it when the dialog opens and
// written back only when it is closed with "Close"; "Cancel" keeps none of them, but output already
// made stays.
//
// The option fields that behave like a table record live in MemTable and are shown by binders; the
// rules (pages, checks, publishing's settings) are plain functions in OutputRules_VL.h, and what a
// "Go" and a "Close" do with the values is TOutputRun's (OutputRun_VL.h).

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/viewers/OutputRules_VL.h"
#include "editor/viewers/OutputRun_VL.h"
#include "pool/RecordBuffer.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TksProgress;
class TPrjDataSaved;
class TPrjVisitorOutput;

class TOutputForm : public QDialog {
 public:
  static constexpr const char* kCancelledText = "Cancelled";
  static constexpr const char* kNoPaletteText = "No palette in file, please select another.";

  explicit TOutputForm(QWidget* parent = nullptr);
  ~TOutputForm() override;

  // The Output command: reads the project, shows the dialog modally and writes the settings back when
  // it is closed with "Close" (only the values that changed). True on "Close".
  bool Execute(TPrjDataSaved& project);

  // Fills the controls and MemTable from the project's settings and remembers the project for "Go".
  void LoadFromProject(TPrjDataSaved& project);
  // Writes the project settings the dialog keeps; a setting whose value did not change is left alone,
  // so only a real change marks the project modified. True when a value was written.
  bool SaveToProject(TPrjDataSaved& project);
  // What the dialog does each time it opens, after LoadFromProject (the per-show defaults, the
  // destination proposed for a saved project, the default frame size).
  void FormShow();

  // The controls as publishing reads them.
  vl::output::TOutputValues Values() const;

  // Publishes once. True when the run succeeded; false when a check stopped it, it failed or was
  // cancelled (the dialog stays open in every case).
  bool GoButtonClick();
  // "Test Result": plays the last successful output.
  void RunOutputtedPrjButtonClick();
  void RestoreToDefaultFrameSizeButtonClick();
  void UpdatePages();
  void UpdateControls();

  // Starts a program with arguments in a folder and waits for it; false when it could not start.
  // Unset: vl::ProgramRunner, which reports the failure itself.
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder)>
      Runner;
  // Called with the visitor once it is set up, before it runs; may stay unset.
  std::function<void(TPrjVisitorOutput&)> OnSetUp;
  // The folder the default destination goes into.
  std::string Home;

  vl::RecordBuffer MemTable;
  TksProgress* Progress() const { return progress_.get(); }
  bool LastResult() const { return run_.HasResult(); }

  QComboBox* PurposeComboBox;
  QLineEdit* DestPathEdit;
  QPushButton* BrowseDestButton;
  QTabWidget* PageControl;
  QWidget* Pages[vl::output::PageCount];
  QPushButton* PrevButton;
  QPushButton* NextButton;
  QPushButton* GoButton;
  QPushButton* RunOutputtedPrjButton;
  QPushButton* CloseButton;
  QPushButton* CancelButton;
  // Graphics
  QRadioButton* BMPRadioBtn;
  QRadioButton* JPEGRadioBtn;
  QRadioButton* GIFRadioBtn;
  QGroupBox* MaxColoursGroup;
  QRadioButton* FewColorRadioBtn;
  QRadioButton* TrueColorRadioBtn;
  QGroupBox* ColorReductionRadioGroup;
  QButtonGroup* ColorReductionButtons;
  QPushButton* DefineBmpButton;
  QGroupBox* JPEGQualityGroup;
  QComboBox* JPEGQualityComboBox;
  // Replayer
  QCheckBox* IncludePlayerCheckBox;
  QCheckBox* SingleFileCheckBox;
  QCheckBox* SplitCheckBox;
  // Installation
  QLineEdit* InstPathEdit;
  // CD-ROM
  QCheckBox* AutorunCheckBox;
  // Internet
  QLineEdit* ExitEdit;
  QCheckBox* DisplayIconTextInMenusCheckBox;
  QCheckBox* CenterSlidesCheckBox;
  QGroupBox* AlternateTextGroup;
  QButtonGroup* AlternateTextButtons;
  QLineEdit* AlternativeTextDBEdit;
  // Aspect cropping
  QCheckBox* UseAspectCheckBox;
  QLineEdit* AspectWEdit;
  QLineEdit* AspectHEdit;
  // Scaling
  QLineEdit* ScalePctEdit;
  QCheckBox* UseMaxSizeCheckBox;
  QLineEdit* MaxWidthEdit;
  QLineEdit* MaxHeightEdit;
  QPushButton* RestoreToDefaultFrameSizeButton;
  QCheckBox* UseMinSizeCheckBox;
  QLineEdit* MinWidthEdit;
  QLineEdit* MinHeightEdit;
  QCheckBox* UseBorderColorCheckBox;
  QPushButton* BorderColorButton;
  // Navigator
  QCheckBox* NavigatorVisibleCheckBox;
  QComboBox* NavigatorPositionComboBox;
  QCheckBox* NavigatorNearFrameCheckBox;
  // Advanced
  QLineEdit* MinDigitsEdit;
  QCheckBox* UnAlteredFileNamesCheckBox;
  QCheckBox* PreventGfxChangeCheckBox;
  QCheckBox* ReuseFilesDBCheckBox;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  QWidget* BuildGraphicsPage();
  QWidget* BuildReplayerPage();
  QWidget* BuildInstallationPage();
  QWidget* BuildCDPage();
  QWidget* BuildInternetPage();
  QWidget* BuildAspectPage();
  QWidget* BuildScalingPage();
  QWidget* BuildNavigatorPage();
  QWidget* BuildAdvancedPage();
  void FormCreate();
  void MovePage(int step);
  int NeighbourPage(int step) const;
  void GIFRadioBtnClick();
  void JPEGRadioBtnClick();
  void SingleFileCheckBoxClick();
  void DefineBmpButtonClick();
  void BrowseInto(QLineEdit* edit);
  void BorderColorButtonClick();
  void ShowBorderColor();
  void CloseButtonClick();
  // The table's own rules, checked when the record is posted; "" when they hold.
  std::string TableConstraintMessage();
  // Focuses a control named by a check, on its page.
  void FocusControl(const std::string& objectName);
  // Steps 5 to 10 of a press of "Go", after the checks passed.
  bool Publish(const vl::output::TOutputValues& values);
  // The run, given the form's hooks as they are now.
  TOutputRun& WiredRun();

  std::unique_ptr<TksProgress> progress_;
  TPrjDataSaved* project_ = nullptr;
  std::optional<QImage> userPalette_;
  int borderColor_ = 0;
  bool going_ = false;
  TOutputRun run_;
};
