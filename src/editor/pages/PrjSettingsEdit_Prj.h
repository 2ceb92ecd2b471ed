#pragma once
// "Edit Project Settings": the dialog of the project's own settings in five tabs (frame size and
// colours, the replayer's flow, its special settings, the automatic captions of image slides with a
// live preview, and the logo stamped on published pictures with a live preview). One instance
// serves the whole run. The settings list changes only when the user presses OK; every way of
// closing the dialog drops its table.

#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "editor/pages/PrjSettingsTable_VL.h"
#include "platform/Bitmap32.h"
#include "platform/widgets/kestroEditPopup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TNiceImageDisplay;
class TPrjDataSaved;
class TPropValueList;
class TProjectDocument;

namespace vl {
class LookupComboBinder;
}

class TEditPrjSettings : public TksEditPopup {
 public:
  // sidePicture: the program's narrow side picture, behind both previews (when null, the one
  // installed for the transitions preview).
  explicit TEditPrjSettings(const QImage& sidePicture, QWidget* parent = nullptr);
  ~TEditPrjSettings() override;

  // Loads the list and shows the dialog modally; true when it was closed with OK (the list then
  // holds the edited values).
  bool EditSettings(TPropValueList& list);
  // Fills the table from the list (the dialog must be closed).
  void LoadSettings(TPropValueList& list);

  vl::pages::TPrjSettingsTable& Table() { return table_; }

  // Shows a picture; the previewer by default.
  std::function<void(const vl::Bitmap32& picture)> ViewBitmap;
  // Lets the user try the transitions with list as their parent: the group and transition come in
  // and, on true, go back chosen. By default the transitions preview in its project mode.
  std::function<bool(TPropValueList& parent, const std::string& caption, int& group, int& wipe)>
      PreviewTransitions;

  // The previews as drawn last (null while none is shown), and how often each was drawn.
  TNiceImageDisplay* AutoTextPreview() const { return autoTextPreview_; }
  TNiceImageDisplay* LogoImageDisplay() const { return logoImageDisplay_; }
  TNiceImageDisplay* LogoMaskDisplay() const { return logoMaskDisplay_; }
  TNiceImageDisplay* LogoPreview() const { return logoPreview_; }
  int AutoTextRenders() const { return autoTextRenders_; }
  int LogoRenders() const { return logoRenders_; }

  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* BuildSettingsTab();
  QWidget* BuildReplayerTab();
  QWidget* BuildSpecialTab();
  QWidget* BuildAutoTextTab();
  QWidget* BuildLogoTab();
  QWidget* BuildLogoPicturePanel(const QString& caption, bool mask);

  void ShowFrameSizeItem();
  void ShowSampleFont();
  void SetFont();
  void PickFontColor();
  void PreviewTransitionsClick();
  void BrowseLogo(bool mask);
  void LoadLogoPictures();
  void UpdateLogoButtons();
  void RenderAutoTextPreview();
  void RenderLogoPreview();
  void View(const TNiceImageDisplay* display);
  // A new display in the panel showing the picture (the old one is freed).
  TNiceImageDisplay* ReplaceDisplay(TNiceImageDisplay* old, QWidget* panel, const vl::Bitmap32& picture,
                                    bool shrinkToFit);
  void FreeDisplays();

  vl::pages::TPrjSettingsTable table_;
  vl::Bitmap32 samplePicture_;
  vl::Bitmap32 previewBackground_;
  std::optional<vl::Bitmap32> logoImage_;
  std::optional<vl::Bitmap32> logoMask_;
  bool logoFilesChanged_ = false;
  std::string logoImageError_;
  std::string logoMaskError_;

  QTabWidget* pageControl_ = nullptr;
  QComboBox* frameSizeCombo_ = nullptr;
  QLabel* frameSizeNoteLabel_ = nullptr;
  vl::LookupComboBinder* wipeBinder_ = nullptr;
  QLabel* fontSampleLabel_ = nullptr;
  QWidget* autoTextPanel_ = nullptr;
  QWidget* logoImagePanel_ = nullptr;
  QWidget* logoMaskPanel_ = nullptr;
  QWidget* logoPreviewPanel_ = nullptr;
  QLabel* logoImageErrorLabel_ = nullptr;
  QLabel* logoMaskErrorLabel_ = nullptr;
  QPushButton* logoImageViewButton_ = nullptr;
  QPushButton* logoImageClearButton_ = nullptr;
  QPushButton* logoMaskViewButton_ = nullptr;
  QPushButton* logoMaskClearButton_ = nullptr;
  QPushButton* previewTransitionsButton_ = nullptr;
  TNiceImageDisplay* autoTextPreview_ = nullptr;
  TNiceImageDisplay* logoImageDisplay_ = nullptr;
  TNiceImageDisplay* logoMaskDisplay_ = nullptr;
  TNiceImageDisplay* logoPreview_ = nullptr;
  // Drags of the sliders change the record many times between two paints: one redraw serves them.
  QTimer* autoTextTimer_ = nullptr;
  QTimer* logoTimer_ = nullptr;
  int autoTextRenders_ = 0;
  int logoRenders_ = 0;
};

// The one project settings dialog: made on first use as a child of owner, so it goes with the main
// window at the end of the run.
TEditPrjSettings& PrjSettingsDialog(QWidget* owner, const QImage& sidePicture);

// "Edit Settings...": lets edit change the project's settings in one edit of the document, the undo
// step "Project -> Edit Settings"; a cancel or an OK that changed nothing leaves no step. True on OK.
bool EditProjectSettings(TProjectDocument& document,
                         const std::function<bool(TPropValueList& settings)>& edit);
// The same with the kept dialog.
bool EditProjectSettings(TEditPrjSettings& dialog, TProjectDocument& document);
