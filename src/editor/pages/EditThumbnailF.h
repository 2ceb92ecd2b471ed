#pragma once
// TEditThumbnailForm: the modal settings page of slides, over a loaded TThumbnailPage. Its controls
// are bound to the page's table; OK writes the table into every edited slide, once. Subclasses add
// their kind's controls to SpecificGroupBox.

#include <memory>
#include <string>
#include <vector>

#include "editor/pages/ThumbnailPage_VL.h"
#include "editor/project/NodeSettingsCommand_VL.h"
#include "platform/widgets/kestroEditPopup.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class TksVisualGroup;

class TEditThumbnailForm : public TksEditPopup, public TNodeSettingsPage {
 public:
  // page must be loaded (LoadFromList). inProject shows the flow group (time-out, visible in menu).
  TEditThumbnailForm(std::unique_ptr<TThumbnailPage> page, bool inProject, QWidget* parent = nullptr);
  ~TEditThumbnailForm() override;

  TThumbnailPage& Page() { return *page_; }

  // Marks the varying settings, shows the page modally; true after OK.
  bool Execute() override;
  std::vector<std::string> PendingAudio() const override { return page_->AudioFiles(); }

  // Writes the values (once) and closes with OK.
  void accept() override;

  // Applies the caption and the shown groups, and marks the controls of varying settings.
  void FormShow();
  void MoreButtonClick();
  void AddAudioButtonClick();

  TksVisualGroup* CaptionGroup;
  QLineEdit* DBEdit1;
  TksVisualGroup* DescriptionGroup;
  QPlainTextEdit* DBMemo1;
  QGroupBox* FlowGroupBox;
  QPushButton* MoreButton;
  QCheckBox* VisibleInMenuDBCheckBox;
  QGroupBox* TimeOutGroupBox = nullptr;
  QLineEdit* TimeOutSecsDBEdit = nullptr;
  QCheckBox* InheritTimeOutSecsDBCheckBox = nullptr;
  QCheckBox* WaitForSoundDBCheckBox = nullptr;
  QCheckBox* InheriteWaitForNarrationDBCheckBox = nullptr;
  QCheckBox* UseTimeOutDBCheckBox = nullptr;
  QCheckBox* InheritUseTimeOutDBCheckBox = nullptr;
  QGroupBox* SpecificGroupBox;
  QVBoxLayout* SpecificLayout;
  QPushButton* AddAudioButton;

 private:
  void BuildTimeOutGroup();

  std::unique_ptr<TThumbnailPage> page_;
  bool inProject_;
  bool moreShown_ = false;
  bool saved_ = false;
  bool shownOnce_ = false;
};
