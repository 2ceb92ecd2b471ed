/*
 * Builds the modal settings dialog for slides. It has a caption, a description, a flow group with
 * the visible-in-menu switch and an optional time-out group hidden at first, an empty properties
 * group for subclasses, and an audio button. Each data control is tied to a field of the page's
 * table by a binder object created with it, so values move between widgets and table without code
 * here. Execute runs FormShow before exec: FormShow decides which groups show and, on the first
 * show only, marks the controls of the fields the page reports as varying. accept writes the table
 * into the selection, once.
 */
#include "editor/pages/EditThumbnailF.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/pages/PageBinders_VL.h"
#include "platform/widgets/kestroVisualGroup.h"
#include "pool/DialogService.h"
#include "pool/FileDialogStart.h"

namespace {

// The binder is created with the box and the table, and is not stored here.
QCheckBox* BoundCheckBox(const char* name, const char* caption, QWidget* parent, vl::RecordBuffer& table,
                         const char* field) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  new vl::CheckBoxBinder(box, &table, field);
  return box;
}

}  // namespace

TEditThumbnailForm::TEditThumbnailForm(std::unique_ptr<TThumbnailPage> page, bool inProject, QWidget* parent)
    : TksEditPopup(parent), page_(std::move(page)), inProject_(inProject) {
  setObjectName("EditThumbnailForm");
  // Every binder below gets this table, which is owned by page_.
  vl::RecordBuffer& table = page_->Table();
  auto* layout = new QVBoxLayout(EditPanel);

  CaptionGroup = new TksVisualGroup(EditPanel);
  CaptionGroup->setTitle("&Caption");
  DBEdit1 = new QLineEdit(CaptionGroup);
  DBEdit1->setObjectName("DBEdit1");
  // A caption is at most 255 characters.
  DBEdit1->setMaxLength(255);
  new vl::LineEditBinder(DBEdit1, &table, "Signature");
  (new QVBoxLayout(CaptionGroup))->addWidget(DBEdit1);
  layout->addWidget(CaptionGroup);

  DescriptionGroup = new TksVisualGroup(EditPanel);
  DescriptionGroup->setTitle("&Description");
  DBMemo1 = new QPlainTextEdit(DescriptionGroup);
  DBMemo1->setObjectName("DBMemo1");
  new vl::MemoBinder(DBMemo1, &table, "Description");
  (new QVBoxLayout(DescriptionGroup))->addWidget(DBMemo1);
  layout->addWidget(DescriptionGroup);

  FlowGroupBox = new QGroupBox("Flow", EditPanel);
  FlowGroupBox->setObjectName("FlowGroupBox");
  auto* flow = new QGridLayout(FlowGroupBox);
  MoreButton = new QPushButton("&More >>", FlowGroupBox);
  MoreButton->setObjectName("MoreButton");
  connect(MoreButton, &QPushButton::clicked, this, [this] { MoreButtonClick(); });
  VisibleInMenuDBCheckBox = new QCheckBox("&Visible in menu (if any).", FlowGroupBox);
  VisibleInMenuDBCheckBox->setObjectName("VisibleInMenuDBCheckBox");
  // The binder is inverted: checked means HideInMenu is false, so the slide shows in the menu.
  new vl::CheckBoxBinder(VisibleInMenuDBCheckBox, &table, "HideInMenu", /*inverted=*/true);
  flow->addWidget(VisibleInMenuDBCheckBox, 0, 0);
  flow->addWidget(MoreButton, 0, 1, Qt::AlignRight);
  // The time-out group exists only for pages with flow settings. Otherwise TimeOutGroupBox and its
  // controls stay nullptr, and MoreButtonClick checks for that.
  if (page_->HasFlowSettings) {
    BuildTimeOutGroup();
    flow->addWidget(TimeOutGroupBox, 1, 0, 1, 2);
  }
  layout->addWidget(FlowGroupBox);

  SpecificGroupBox = new QGroupBox("Properties", EditPanel);
  SpecificGroupBox->setObjectName("SpecificGroupBox");
  // Left empty here. FormShow hides the group when no subclass added anything to it.
  SpecificLayout = new QVBoxLayout(SpecificGroupBox);
  layout->addWidget(SpecificGroupBox);

  // Placed on ButtonsPanel with a fixed geometry, not through a layout.
  AddAudioButton = new QPushButton("Add Audio...", ButtonsPanel);
  AddAudioButton->setObjectName("AddAudioButton");
  AddAudioButton->setGeometry(8, 8, 100, 25);
  connect(AddAudioButton, &QPushButton::clicked, this, [this] { AddAudioButtonClick(); });
}

TEditThumbnailForm::~TEditThumbnailForm() = default;

void TEditThumbnailForm::BuildTimeOutGroup() {
  vl::RecordBuffer& table = page_->Table();
  TimeOutGroupBox = new QGroupBox("Auto Advance (Time Out) ", FlowGroupBox);
  TimeOutGroupBox->setObjectName("TimeOutGroupBox");
  auto* grid = new QGridLayout(TimeOutGroupBox);

  auto* secondsLabel = new QLabel("Seconds to next slide", TimeOutGroupBox);
  TimeOutSecsDBEdit = new QLineEdit(TimeOutGroupBox);
  TimeOutSecsDBEdit->setObjectName("TimeOutSecsDBEdit");
  TimeOutSecsDBEdit->setToolTip("Time out after seconds");
  // The buddy link lets MarkVaries find this label as the edit's lead, so a varying TimeOutSecs
  // also turns the label italic.
  secondsLabel->setBuddy(TimeOutSecsDBEdit);
  new vl::LineEditBinder(TimeOutSecsDBEdit, &table, "TimeOutSecs");
  InheritTimeOutSecsDBCheckBox =
      BoundCheckBox("InheritTimeOutSecsDBCheckBox", "Inherit", TimeOutGroupBox, table, "InheritTimeOutSecs");
  grid->addWidget(secondsLabel, 0, 0);
  grid->addWidget(TimeOutSecsDBEdit, 0, 1);
  grid->addWidget(InheritTimeOutSecsDBCheckBox, 0, 2);

  // This check box has no label; when its field varies, MarkVaries turns the box itself italic.
  WaitForSoundDBCheckBox = BoundCheckBox("WaitForSoundDBCheckBox", "Wait for audio to finish",
                                         TimeOutGroupBox, table, "WaitForNarration");
  WaitForSoundDBCheckBox->setToolTip("If checked then wait until sound has finished - even on time out.");
  InheriteWaitForNarrationDBCheckBox = BoundCheckBox("InheriteWaitForNarrationDBCheckBox", "Inherit",
                                                     TimeOutGroupBox, table, "InheritWaitForNarration");
  grid->addWidget(WaitForSoundDBCheckBox, 1, 0, 1, 2);
  grid->addWidget(InheriteWaitForNarrationDBCheckBox, 1, 2);

  UseTimeOutDBCheckBox =
      BoundCheckBox("UseTimeOutDBCheckBox", "Enabled", TimeOutGroupBox, table, "UseTimeOut");
  InheritUseTimeOutDBCheckBox =
      BoundCheckBox("InheritUseTimeOutDBCheckBox", "Use the project's setting (inherit)", TimeOutGroupBox,
                    table, "InheritUseTimeOut");
  grid->addWidget(UseTimeOutDBCheckBox, 2, 0);
  grid->addWidget(InheritUseTimeOutDBCheckBox, 2, 1, 1, 2);

  auto* note = new QLabel(
      "Please note: you can set the time out settings for the project in general via the menu \"Project -> "
      "Edit "
      "Settings\".",
      TimeOutGroupBox);
  note->setWordWrap(true);
  grid->addWidget(note, 3, 0, 1, 3);
  // Stays hidden until More is pressed.
  TimeOutGroupBox->setVisible(false);
}

void TEditThumbnailForm::FormShow() {
  setWindowTitle(QString::fromStdString(page_->Caption()));
  // Visibility is decided here, at show time, from the flags given to the constructor; the flow
  // group shows only inside a project.
  FlowGroupBox->setVisible(inProject_);
  MoreButton->setVisible(page_->HasFlowSettings);
  MoreButton->setEnabled(page_->HasFlowSettings);
  AddAudioButton->setVisible(page_->AllowAddAudio && inProject_);
  // The group shows only when the layout holds at least one item.
  SpecificGroupBox->setVisible(SpecificLayout->count() > 0);
  // Marking runs on the first show only. MarkVaries appends the hint to the tips, so a second
  // Execute would otherwise append it again.
  if (!shownOnce_) {
    shownOnce_ = true;
    for (const std::string& field : page_->VaryingFields()) TEditPropsUtils::MarkVaries(this, field);
  }
  // Resizes to fit the groups that were just shown or hidden.
  adjustSize();
}

bool TEditThumbnailForm::Execute() {
  FormShow();
  return exec() == QDialog::Accepted;
}

void TEditThumbnailForm::MoreButtonClick() {
  // Without flow settings there is no group to toggle, so the click does nothing.
  if (!TimeOutGroupBox) return;
  moreShown_ = !moreShown_;
  TimeOutGroupBox->setVisible(moreShown_);
  // The caption flips between "&More >>" and "<< &Less", in step with the group's visibility.
  MoreButton->setText(moreShown_ ? "<< &Less" : "&More >>");
  adjustSize();
}

void TEditThumbnailForm::AddAudioButtonClick() {
  vl::FileDialogRequest request;
  request.title = "Select Audio Files";
  request.filter = TThumbnailPage::AudioFilter();
  request.allowMultiple = true;
  request.initialDir = vl::FileDialogStart("");
  const vl::FileDialogAnswer answer = vl::Dialogs().OpenFile(request);
  // A cancelled dialog leaves the audio list as it was. Accepted files go to the page, and
  // PendingAudio later reports them.
  if (answer.accepted) page_->AddAudioFiles(answer.files);
}

void TEditThumbnailForm::accept() {
  // Once the values are written, a repeated OK does nothing.
  if (saved_) return;
  // An edit still being typed in writes its value when it loses the focus.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // Runs after the focus is cleared, so the value typed last is already in the table.
  page_->SaveToSelection();
  // Set only after SaveToSelection returns; if it throws, saved_ stays false and OK can write
  // again.
  saved_ = true;
  QDialog::accept();
}
