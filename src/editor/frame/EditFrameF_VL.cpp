#include "editor/frame/EditFrameF_VL.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/base/AppError_Prj.h"
#include "editor/frame/EditFrameCommands_VL.h"
#include "editor/frame/FrameEditControl_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"

TEditFrameForm::TEditFrameForm(TFrameNodeData& node, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EditFrameForm"));
  resize(654, 465);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  commands_ = new TEditFrameCommands(node, nullptr, this);
  TEditFrameCommands& c = *commands_;
  setWindowTitle(QString::fromStdString(TEditFrameCommands::CaptionFor(node)));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);

  QMenu* grid = menuBar->addMenu(tr("&Grid"));
  grid->addAction(tr("Snap to grid"))->setObjectName(QStringLiteral("Snaptogrid1"));
  grid->addAction(tr("Set grid size"))->setObjectName(QStringLiteral("Setgridsize1"));
  grid->menuAction()->setVisible(false);

  objectMenu_ = menuBar->addMenu(tr("&Object"));
  objectMenu_->addAction(c.EditPropertiesAction);
  objectMenu_->addAction(c.EditAnchorsAction);
  objectMenu_->addAction(c.DeleteAction);
  objectMenu_->addAction(tr("Bring to Front"))->setVisible(false);
  objectMenu_->addAction(tr("Send to Back"))->setVisible(false);
  c.OnObjectMenuEnabled = [this](bool on) { objectMenu_->menuAction()->setEnabled(on); };

  QMenu* functions = menuBar->addMenu(tr("&Functions"));
  QMenu* add = functions->addMenu(tr("&Add Object"));
  add->addAction(c.AddTextAction);
  add->addAction(c.AddImageAction);
  add->addAction(c.AddBorderAction);
  add->addAction(c.AddSpaceAction);
  add->addAction(tr("HTML"))->setVisible(false);
  functions->addAction(c.EditBackgroundAction);
  functions->addAction(c.RunTestAction);

  testMenu_ = menuBar->addMenu(tr("Test"));
  testMenu_->addAction(c.PaintTestModeAction);
  testMenu_->addAction(c.LayoutRenderAction);
  QAction* showTest = testMenu_->addAction(tr("Show Test Menu"));
  showTest->setObjectName(QStringLiteral("ShowTestMenu1"));
  showTest->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
  connect(showTest, &QAction::triggered, this, [this] { testMenu_->menuAction()->setVisible(true); });
  testMenu_->menuAction()->setVisible(false);
  // The shortcuts work whether or not their menu is shown.
  addActions({c.DeleteAction, c.RunTestAction, showTest});

  auto* toolBar = new QToolBar(this);
  toolBar->setIconSize(QSize(24, 24));
  QAction* run = toolBar->addAction(tr("Run"));
  run->setObjectName(QStringLiteral("RunButton"));
  run->setToolTip(tr("Run"));
  connect(run, &QAction::triggered, c.RunTestAction, &QAction::trigger);
  layout->addWidget(toolBar);

  scrollBox_ = new QScrollArea(this);
  scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
  scrollBox_->setBackgroundRole(QPalette::Button);
  scrollBox_->setWidgetResizable(false);
  layout->addWidget(scrollBox_, 1);

  objectPopup_ = new QMenu(this);
  objectPopup_->setObjectName(QStringLiteral("ObjPopupMenu"));
  objectPopup_->addAction(c.EditPropertiesAction);
  objectPopup_->addAction(c.EditAnchorsAction);
  c.PlaceSurface = [this](QWidget* surface) {
    scrollBox_->setWidget(surface);
    surface->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(surface, &QWidget::customContextMenuRequested, this, [this, surface](const QPoint& at) {
      if (commands_->SelectedObject()) objectPopup_->popup(surface->mapToGlobal(at));
    });
  };
  c.OnIdleAfterBusy = [this] {
    if (closePending_) {
      closePending_ = false;
      done(result());
    }
  };
}

TEditFrameForm::~TEditFrameForm() {
  commands_->Close();
}

void TEditFrameForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!commands_->Designing()) commands_->Open();
}

void TEditFrameForm::done(int result) {
  if (commands_->Busy()) {
    // Closing now would free the surface under the running command; it closes when that ends.
    closePending_ = true;
    return;
  }
  const std::string leftover = commands_->Close();
  QDialog::done(result);
  if (!leftover.empty()) AppError().ProgError(leftover, "TEditFrameForm.CheckObjectHandlers");
}

bool EditFrameNode(TVLNodeData& node, QWidget* parent) {
  auto* frame = dynamic_cast<TFrameNodeData*>(&node);
  if (!frame) return false;
  // The previewer must not go on showing the node while it is edited, and must not delete it during
  // a test run. Opened from the slide editor ("Edit as frame..."), the slide is still owned by that
  // editor afterwards: the earlier setting comes back, not "off".
  TViewerActions* viewer = ViewerActions();
  const bool owned = viewer && viewer->EditorOwnsNode();
  if (viewer) {
    viewer->FreePreviewer();
    viewer->SetEditorOwnsNode(true);
  }
  bool changed = false;
  try {
    TEditFrameForm form(*frame, parent);
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
    changed = form.Commands().Changed();
  } catch (...) {
    if (viewer) viewer->SetEditorOwnsNode(owned);
    throw;
  }
  if (viewer) {
    viewer->FreePreviewer();
    viewer->SetEditorOwnsNode(owned);
  }
  return changed;
}
