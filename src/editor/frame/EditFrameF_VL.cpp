/*
 * Runs the frame editor as a dialog around a TEditFrameCommands object, which holds the actions
 * that the menus, tool bar and shortcuts show. The commands reach back into the window through
 * callbacks set here: they enable the Object menu, post hints to the status line, hand over the
 * design surface for the scroll box, and report when a running command has ended. Showing the
 * window opens the design. done closes it, but while the commands are busy it only marks a close
 * as pending, and OnIdleAfterBusy carries that close out later. EditFrameNode wraps one modal run
 * and restores the viewer's ownership flag afterwards, also when an exception is thrown.
 */
#include "editor/frame/EditFrameF_VL.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/base/AppError_Prj.h"
#include "editor/frame/EditFrameCommands_VL.h"
#include "editor/frame/FrameEditControl_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace {
// The window's designed size, which small frames keep.
constexpr QSize kDesignedSize(654, 465);
}  // namespace

// Each dimension is handled on its own: for frame 800x600 with chrome 4x90 on 1920x1040, wanted is
// 804x690 and fits as it is; a 300x200 frame gives 304x290, which is raised to 654x465.
QSize FrameEditorSize(QSize frame, QSize chrome, QSize available) {
  const QSize wanted = (frame + chrome).expandedTo(kDesignedSize);
  return wanted.boundedTo(available);
}

TEditFrameForm::TEditFrameForm(TFrameNodeData& node, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EditFrameForm"));
  resize(kDesignedSize);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  // The commands are made before any menu because every menu below adds their actions.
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
  // Only the commands decide when the Object menu is usable; the window just applies their choice
  // to the menu's action.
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
  QAction* showTest = c.ShowTestMenuAction;
  testMenu_->addAction(showTest);
  // The Test menu starts hidden, and this action makes it visible; its shortcut can fire while the
  // menu is hidden because the action is also added to the dialog itself.
  connect(showTest, &QAction::triggered, this, [this] { testMenu_->menuAction()->setVisible(true); });
  testMenu_->menuAction()->setVisible(false);
  // The shortcuts work whether or not their menu is shown.
  addActions({c.DeleteAction, c.RunTestAction, showTest});

  toolBar_ = new QToolBar(this);
  QToolBar* toolBar = toolBar_;
  toolBar->setIconSize(QSize(24, 24));
  QAction* run = toolBar->addAction(tr("Run"));
  run->setObjectName(QStringLiteral("RunButton"));
  run->setToolTip(tr("Run"));
  // The tool bar's Run triggers RunTestAction instead of a handler of its own, so the menu,
  // shortcut and button all run one command.
  connect(run, &QAction::triggered, c.RunTestAction, &QAction::trigger);
  // Every change is already in the slide: closing is all there is to finish editing.
  QAction* closeButton = toolBar->addAction(tr("Close"));
  closeButton->setObjectName(QStringLiteral("CloseButton"));
  closeButton->setToolTip(tr("Close the frame editor"));
  // On a visible dialog, QDialog handles close as reject(), which ends in done(); a close
  // requested during a busy command is therefore deferred, not forced.
  connect(closeButton, &QAction::triggered, this, &QDialog::close);
  layout->addWidget(toolBar);

  scrollBox_ = new QScrollArea(this);
  scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
  scrollBox_->setBackgroundRole(QPalette::Button);
  // The surface keeps its own size, so a frame larger than the view scrolls instead of being
  // squeezed.
  scrollBox_->setWidgetResizable(false);
  layout->addWidget(scrollBox_, 1);

  statusLine_ = new QStatusBar(this);
  statusLine_->setObjectName(QStringLiteral("StatusBar"));
  statusLine_->setSizeGripEnabled(false);
  layout->addWidget(statusLine_);
  // An empty hint clears the status line; any other hint stays until the next one replaces it.
  c.OnHint = [this](const std::string& hint) {
    if (hint.empty()) {
      statusLine_->clearMessage();
    } else {
      statusLine_->showMessage(QString::fromStdString(hint));
    }
  };

  objectPopup_ = new QMenu(this);
  objectPopup_->setObjectName(QStringLiteral("ObjPopupMenu"));
  objectPopup_->addAction(c.EditPropertiesAction);
  objectPopup_->addAction(c.EditAnchorsAction);
  // The surface becomes the scroll box's widget. Its context menu opens only while the commands
  // report a selected object, so a right click on empty space shows nothing.
  c.PlaceSurface = [this](QWidget* surface) {
    scrollBox_->setWidget(surface);
    surface->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(surface, &QWidget::customContextMenuRequested, this, [this, surface](const QPoint& at) {
      if (commands_->SelectedObject()) objectPopup_->popup(surface->mapToGlobal(at));
    });
  };
  // Finishes a close that done deferred; at this point the commands have ended their work, so done
  // no longer finds them busy.
  c.OnIdleAfterBusy = [this] {
    if (closePending_) {
      closePending_ = false;
      done(result());
    }
  };
}

void TEditFrameForm::FitToFrame() {
  // Width and height are raised to at least 1, so a frame with a zero or negative size still gives
  // a valid window size.
  const QSize frame(std::max(1, commands_->Node().GetFrameWidth()),
                    std::max(1, commands_->Node().GetFrameHeight()));
  // Everything around the scroll box's view: its frame, the menu, the tool bar and the status line.
  const int border = 2 * scrollBox_->frameWidth();
  const QSize chrome(border, border + layout()->menuBar()->sizeHint().height() +
                                 toolBar_->sizeHint().height() + statusLine_->sizeHint().height());
  QScreen* shownOn = screen();
  // Without a screen, the available area is exactly frame plus chrome, so the window gets the
  // frame's size and is never maximised.
  const QRect available = shownOn ? shownOn->availableGeometry() : QRect(QPoint(0, 0), frame + chrome);
  const QSize size = FrameEditorSize(frame, chrome, available.size());
  // If the screen cut either side, the whole frame cannot show: a 1900x1000 frame with 90 pixels
  // of chrome height needs 1090 on a 1040-high area, so the window is maximised and the frame
  // scrolls.
  if (size.width() < (frame + chrome).width() || size.height() < (frame + chrome).height()) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  resize(size);
  // Centres the window on the available area of its screen.
  move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

TEditFrameForm::~TEditFrameForm() {
  // Closes the commands when the form is destroyed, so the design is also torn down when done
  // never ran.
  commands_->Close();
}

void TEditFrameForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Opens the design only when it is not already open, so showing the window again does not open
  // it a second time.
  if (!commands_->Designing()) commands_->Open();
}

void TEditFrameForm::done(int result) {
  if (commands_->Busy()) {
    // Closing now would free the surface under the running command; it closes when that ends.
    closePending_ = true;
    return;
  }
  // Whatever text Close returns is reported only after the dialog has ended, so the error appears
  // once the editor is gone.
  const std::string leftover = commands_->Close();
  QDialog::done(result);
  if (!leftover.empty()) AppError().ProgError(leftover, "TEditFrameForm.CheckObjectHandlers");
}

bool EditFrameNode(TVLNodeData& node, QWidget* parent) {
  // Only frame nodes can be edited here; any other node returns false and leaves the viewer as it
  // was.
  auto* frame = dynamic_cast<TFrameNodeData*>(&node);
  if (!frame) return false;
  // The previewer must not go on showing the node while it is edited, and must not delete it during
  // a test run. Opened from the slide editor ("Edit as frame..."), the slide is still owned by that
  // editor afterwards: the earlier setting comes back, not "off".
  TViewerActions* viewer = ViewerActions();
  // The earlier ownership flag is saved before it is forced on, so it can be put back afterwards.
  const bool owned = viewer && viewer->EditorOwnsNode();
  if (viewer) {
    viewer->FreePreviewer();
    viewer->SetEditorOwnsNode(true);
  }
  bool changed = false;
  try {
    TEditFrameForm form(*frame, parent);
    form.FitToFrame();
    form.exec();
    // Changed is read while the form still exists; the form is destroyed at the end of the try
    // block.
    changed = form.Commands().Changed();
  } catch (...) {
    if (viewer) viewer->SetEditorOwnsNode(owned);
    throw;
  }
  if (viewer) {
    // The previewer is freed again because a test run during editing may have shown the node in
    // it.
    viewer->FreePreviewer();
    viewer->SetEditorOwnsNode(owned);
  }
  return changed;
}
