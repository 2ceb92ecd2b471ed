/*
 * Edits a slide's text through one group box for each text field that TSlideEditor::Fields
 * returns, holding a single-line or multi-line edit. Each edit is written back into its object by
 * Button1, by every menu command and by done, and changed_ records whether any write, the frame
 * editor or the styles dialog changed the slide. The panels are built on the first show and
 * rebuilt after the frame editor runs. The host's callbacks show the slide in the previewer, open
 * the frame editor and close a test run; EditSlide supplies any that the caller left empty and
 * holds the viewer's ownership flag while the form runs.
 */
#include "editor/frame/EditSlideF_VL.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/frame/EditFrameF_VL.h"
#include "editor/frame/EditSlideObjStylesF_VL.h"
#include "editor/frame/SlideEditor_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/MediaObject_VL.h"
#include "model/SlideNodes_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "pool/Assert.h"
#include "pool/kestroStrings.h"

TEditSlideForm::TEditSlideForm(QWidget* parent, TSlideEditorHost host)
    : QDialog(parent), host_(std::move(host)) {
  setObjectName("EditSlideForm");
  setWindowTitle("Edit Slide");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  // Edit, View and Help carry nothing yet and stay hidden.
  QMenu* edit = menuBar->addMenu("&Edit");
  edit->menuAction()->setVisible(false);
  QMenu* view = menuBar->addMenu("&View");
  view->menuAction()->setVisible(false);
  QMenu* functions = menuBar->addMenu("&Functions");
  Test1 = functions->addAction("Run (Test)...");
  Test1->setObjectName("Test1");
  Test1->setShortcut(QKeySequence("Ctrl+R"));
  Setbackground1 = functions->addAction("Edit background...");
  Setbackground1->setObjectName("Setbackground1");
  // This action is disabled, and no handler is connected to it.
  Setbackground1->setEnabled(false);
  Editstyles1 = functions->addAction("Edit styles...");
  Editstyles1->setObjectName("Editstyles1");
  Layout1 = functions->addAction("Edit as frame...");
  Layout1->setObjectName("Layout1");
  QMenu* help = menuBar->addMenu("&Help");
  help->menuAction()->setVisible(false);

  auto* toolBar = new QToolBar(this);
  sbFileNew = new QToolButton(toolBar);
  sbFileNew->setObjectName("sbFileNew");
  sbFileNew->setText("Prev.");
  sbFileNew->setToolTip("Run");
  sbFileNew->setFixedSize(31, 30);
  toolBar->addWidget(sbFileNew);
  layout->addWidget(toolBar);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  // Unlike the frame editor's scroll box, this one resizes its panel, so the field boxes follow
  // the window's width.
  ScrollBox->setWidgetResizable(true);
  EditControlsContainerPanel = new QWidget(ScrollBox);
  EditControlsContainerPanel->setObjectName("EditControlsContainerPanel");
  auto* panel = new QVBoxLayout(EditControlsContainerPanel);
  panel->setContentsMargins(7, 7, 7, 7);
  Button1 = new QPushButton("Button1", EditControlsContainerPanel);
  Button1->setObjectName("Button1");
  panel->addWidget(Button1, 0, Qt::AlignLeft);
  panel->addStretch(1);
  ScrollBox->setWidget(EditControlsContainerPanel);
  layout->addWidget(ScrollBox, 1);
  resize(640, 480);

  // By default the styles popup counts as a change only when it is accepted.
  RunStylesDialog = [](TSlideNodeData& node, QWidget* parent) {
    TEditSlideObjStylesPopup popup(parent);
    popup.SetNode(node);
    return popup.exec() == QDialog::Accepted;
  };
  connect(Test1, &QAction::triggered, this, [this] { Test1Click(); });
  connect(sbFileNew, &QToolButton::clicked, this, [this] { Test1Click(); });
  connect(Layout1, &QAction::triggered, this, [this] { Layout1Click(); });
  connect(Editstyles1, &QAction::triggered, this, [this] { Editstyles1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { WriteBack(); });
}

TEditSlideForm::~TEditSlideForm() = default;

void TEditSlideForm::SetNode(TSlideNodeData* node, int layout) {
  node_ = node;
  layout_ = layout;
}

void TEditSlideForm::Prepare() {
  // Runs once per form; a slide with no objects first gets them from layout_, and that counts as a
  // change even if no field is edited.
  if (prepared_ || node_ == nullptr) return;
  prepared_ = true;
  if (node_->GetObjectCount() == 0) {
    TSlideEditor::CreateObjects(*node_, layout_);
    changed_ = true;
  }
  ProduceEditPanels();
  if (!fields_.empty()) fields_.front().edit->setFocus();
}

void TEditSlideForm::ClearFields() {
  // Deleting a box also deletes its edit, which is the box's child, so no Field may be used after
  // this.
  for (Field& field : fields_) delete field.box;
  fields_.clear();
}

void TEditSlideForm::ProduceEditPanels() {
  ClearFields();
  if (node_ == nullptr) return;
  // The static_cast relies on the container's layout being the QVBoxLayout made in the
  // constructor.
  auto* panel = static_cast<QVBoxLayout*>(EditControlsContainerPanel->layout());
  int row = 0;
  for (const TSlideTextField& field : TSlideEditor::Fields(*node_)) {
    auto* box = new QGroupBox(vl::ToDisplayQString(field.Caption), EditControlsContainerPanel);
    auto* boxLayout = new QVBoxLayout(box);
    QWidget* edit = nullptr;
    if (field.MultiLine) {
      auto* memo = new QPlainTextEdit(vl::ToDisplayQString(field.Text), box);
      edit = memo;
    } else {
      auto* line = new QLineEdit(vl::ToDisplayQString(field.Text), box);
      line->setMinimumWidth(200);
      edit = line;
      boxLayout->addStretch(0);
    }
    boxLayout->insertWidget(0, edit);
    // Inserting at the running row keeps each box above the stretch that the constructor added at
    // the end of the panel.
    panel->insertWidget(row++, box);
    fields_.push_back({box, edit, field.Object});
  }
}

QString TEditSlideForm::FieldText(QWidget* edit) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) return line->text();
  // Any edit that is not a QLineEdit is the QPlainTextEdit made for a multi-line field.
  return static_cast<QPlainTextEdit*>(edit)->toPlainText();
}

void TEditSlideForm::WriteBack() {
  // changed_ only ever becomes true: a single field whose write-back reports a change marks the
  // whole slide changed.
  for (const Field& field : fields_)
    if (TSlideEditor::WriteBack(*field.object, vl::FromDisplayQString(FieldText(field.edit))))
      changed_ = true;
}

std::vector<QGroupBox*> TEditSlideForm::FieldBoxes() const {
  std::vector<QGroupBox*> boxes;
  for (const Field& field : fields_) boxes.push_back(field.box);
  return boxes;
}

void TEditSlideForm::Test1Click() {
  if (node_ == nullptr) return;
  WriteBack();
  // The objects are autosized and the slide laid out before it goes to the previewer, so the
  // preview shows the current text.
  node_->Objects().AutoSizeAll();
  node_->Layout();
  if (!host_.ShowInPreviewer) return;
  host_.ShowInPreviewer(*node_);
  // testRun_ is set only when the slide was shown, so done closes the previewer only after an
  // actual test run.
  testRun_ = true;
}

void TEditSlideForm::Layout1Click() {
  if (node_ == nullptr || !host_.EditAsFrame) return;
  // The frame editor may add or delete text objects: the fields go into their objects first and are
  // made anew afterwards, so no field is left pointing at a deleted object.
  WriteBack();
  ClearFields();
  if (host_.EditAsFrame(*node_, this)) changed_ = true;
  ProduceEditPanels();
}

void TEditSlideForm::Editstyles1Click() {
  if (node_ == nullptr || !RunStylesDialog) return;
  WriteBack();
  // The fields are written first so the styles dialog works on the current text; the fields are
  // not rebuilt afterwards.
  if (RunStylesDialog(*node_, this)) changed_ = true;
}

void TEditSlideForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Prepare();
}

void TEditSlideForm::done(int result) {
  // The fields are written back whatever the result, so text typed before a cancel is kept as
  // well.
  WriteBack();
  if (testRun_ && host_.CloseTestRun) host_.CloseTestRun();
  testRun_ = false;
  QDialog::done(result);
}

namespace {

// While the slide editor is open it owns its slide: the previewer must not delete it.
class TOwnsNodeScope {
 public:
  // The earlier flag is saved and restored in the destructor, so it comes back also when the form
  // throws.
  TOwnsNodeScope() : viewer_(ViewerActions()), old_(viewer_ && viewer_->EditorOwnsNode()) {
    if (viewer_) viewer_->SetEditorOwnsNode(true);
  }
  ~TOwnsNodeScope() {
    if (viewer_) viewer_->SetEditorOwnsNode(old_);
  }
  TOwnsNodeScope(const TOwnsNodeScope&) = delete;
  TOwnsNodeScope& operator=(const TOwnsNodeScope&) = delete;

 private:
  TViewerActions* viewer_;
  bool old_;
};

}  // namespace

bool EditSlide(TSlideNodeData& node, QWidget* parent, TSlideEditorHost host) {
  // Only the callbacks that the caller left empty get these defaults.
  if (!host.EditAsFrame)
    host.EditAsFrame = [](TSlideNodeData& edited, QWidget* owner) { return EditFrameNode(edited, owner); };
  if (!host.ShowInPreviewer)
    host.ShowInPreviewer = [](TSlideNodeData& shown) {
      if (TViewerActions* viewer = ViewerActions()) viewer->ViewFrameNode(&shown, false);
    };
  if (!host.CloseTestRun)
    host.CloseTestRun = [] {
      if (TViewerActions* viewer = ViewerActions()) viewer->ClosePreviewer();
    };
  const TOwnsNodeScope owns;
  TEditSlideForm form(parent, host);
  form.SetNode(&node);
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  form.exec();
  // True when any write-back, the frame editor or the styles dialog changed the slide during the
  // run.
  return form.Changed();
}
