#pragma once
// The Preferences dialog. Its controls are the store of the editor's preferences: the settings
// panel keeps their states per user (written on OK, brought back when the dialog is made and on
// Cancel), and the rest of the editor reads them through the typed Preferences facade. The dialog
// also owns the element styles every project inherits from: built-in defaults, and the user's own
// in "PrefsElementStyles.DAT" in the data folder.
//
// Made once, after the application object (it is a widget), and kept for the whole run.

#include <memory>

#include "editor/main/PrefsRules_VL.h"
#include "model/ElementStyles_Prj.h"
#include "platform/widgets/kestroEditPopup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class TEditStylesForm;
class TksSettingsPanel;

class TOptionsForm : public TksEditPopup {
 public:
  explicit TOptionsForm(QWidget* parent = nullptr);
  ~TOptionsForm() override;

  // The file of the user's style preferences.
  static std::string PrefStylesFileName();

  TThumbSize GetThumbnailSize() const;
  void SetThumbnailSize(const TThumbSize& size);
  int GetThumbnailStyle() const;
  int GetMaxRows() const;
  // Makes the page (one of the three tab pages) the current one.
  void ShowPage(QWidget* page);

  TElementStyles& DefaultStyles() { return *defaultStyles_; }
  TElementStyles& PrefStyles() { return *prefStyles_; }
  // The styles editor while the dialog is shown, else null.
  TEditStylesForm* StylesEditor() const { return stylesEditor_; }

  TksSettingsPanel* SavedPanel;
  QTabBar* PageTabs;
  QStackedWidget* PageControl;
  QWidget* GeneralTabSheet;
  QWidget* BrowserTabSheet;
  QWidget* PreviewerTabSheet;
  // General
  QComboBox* MaxRowsComboBox;
  QCheckBox* LoadLastPrjAtStartupCheckBox;
  QCheckBox* AutoCreateEmptyPrjAtStartupCheckBox;
  QCheckBox* HideMenuesCheckBox;
  QLineEdit* LastPrjEdit;
  QWidget* StylesPanel;
  // Browser
  QGroupBox* ThumbnailSizeRadioGroup;
  QLabel* ThumbnailWidthLabel;
  QLabel* ThumbnailHeightLabel;
  QComboBox* ThumbnailStyleComboBox;
  QCheckBox* ShowWindowsAssociatedIconsCheckBox;
  QCheckBox* RealGfxInThumbnailsCheckBox;
  QCheckBox* ShowLoadProgressCheckBox;
  QLineEdit* StartupFolderEdit;
  QPushButton* BrowseForStartupFolderButton;
  QCheckBox* SaveStartupFolderAtExitCheckBox;
  QCheckBox* AutoPreviewCheckBox;
  QCheckBox* FullscreenDefaultCheckBox;
  QCheckBox* EmbedCheckBox;
  // Slide previewer
  QCheckBox* QuitOnClickCheckBox;
  QCheckBox* ShowMenuCheckBox;
  QCheckBox* TileCheckBox;
  QCheckBox* CenterCheckBox;
  QCheckBox* AutoEnableQnhancedZoomQualityCheckBox;
  QCheckBox* EnhancedZoomQualityCheckBox;
  QCheckBox* ShrinkToFitCheckBox;
  QCheckBox* EnlargeToFitCheckBox;
  QCheckBox* DualViewCheckBox;
  // Copies the open previewer's current switches into the page's boxes.
  QPushButton* UpdateFromActionsButton;

  // OK stores the controls and the style preferences; Cancel brings back the stored controls and
  // the styles the dialog opened with.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildGeneralPage();
  void BuildBrowserPage();
  void BuildPreviewerPage();
  void UpdateFromActionsButtonClick();
  void FormCreate();
  void ThumbnailSizeChosen(int index);
  void BrowseForStartupFolderButtonClick();
  void FreeStylesEditor();

  std::unique_ptr<TElementStyles> defaultStyles_;
  std::unique_ptr<TElementStyles> prefStyles_;
  // The user's styles as the dialog opened with them, for Cancel.
  std::unique_ptr<TElementStyles> openedStyles_;
  TEditStylesForm* stylesEditor_ = nullptr;
  QRadioButton* sizeButtons_[3] = {};
};
