/*
 * Builds the preview panel by swapping the tree area for a vertical splitter that holds the tree
 * area above the panel. Dock puts one control at a time into the panel, while Undock hands it back
 * without a parent. Arrange applies PreviewPanelLayout and keeps height_ as the panel height to
 * restore. height_ persists while the panel is hidden, and SetPanelHeight applies it only when
 * both panes show.
 */
#include "editor/main/PreviewDock_VL.h"

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

// With tree and explorer off but preview on, BottomAligned and SplitterVisible are false and
// TreePanelVisible is true, so the panel fills the folder-tree panel.
TPreviewPanelLayout PreviewPanelLayout(bool treeShown, bool explorerShown, bool previewShown) {
  TPreviewPanelLayout layout;
  layout.BottomAligned = treeShown || explorerShown;
  layout.SplitterVisible = previewShown && layout.BottomAligned;
  layout.TreePanelVisible = treeShown || explorerShown || previewShown;
  return layout;
}

// The upper bound is never below 40, so clamp's precondition holds. With stored 500 and panel 300
// the result is 260; with a panel of 60 the result is 40.
int ClampedPreviewPanelHeight(int stored, int panelHeight) {
  constexpr int kMinimum = 40;
  return std::clamp(stored, kMinimum, std::max(kMinimum, panelHeight - kMinimum));
}

TPreviewDock::TPreviewDock(QWidget& folderTreePanel, QWidget& treeArea)
    : folderTreePanel_(folderTreePanel), treeArea_(treeArea) {
  PreviewSplitter = new QSplitter(Qt::Vertical, &folderTreePanel);
  PreviewSplitter->setObjectName("PreviewSplitter");
  PreviewSplitter->setChildrenCollapsible(false);
  // The layout hands back the tree area's old item; it is ours to free.
  delete folderTreePanel.layout()->replaceWidget(&treeArea, PreviewSplitter);
  PreviewSplitter->addWidget(&treeArea);
  PreviewPanel = new QWidget(PreviewSplitter);
  PreviewPanel->setObjectName("PreviewPanel");
  auto* layout = new QVBoxLayout(PreviewPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  notAvailable_ = new QLabel("Preview not available", PreviewPanel);
  notAvailable_->setAlignment(Qt::AlignCenter);
  layout->addWidget(notAvailable_);
  PreviewSplitter->addWidget(PreviewPanel);
  // On resize the tree pane takes the change in height, and the preview pane keeps its size.
  PreviewSplitter->setStretchFactor(0, 1);
  PreviewSplitter->setStretchFactor(1, 0);
  PreviewPanel->hide();
}

QWidget* TPreviewDock::Dock(QWidget& control, QMenu* popup) {
  // Docking a different control first undocks the old one.
  if (docked_ && docked_ != &control) Undock();
  docked_ = &control;
  popup_ = popup;
  notAvailable_->hide();
  PreviewPanel->layout()->addWidget(&control);
  control.setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
  if (popup)
    QObject::connect(&control, &QWidget::customContextMenuRequested, popup,
                     [this, &control](const QPoint& at) {
                       // After an undock or a redock elsewhere, a leftover connection finds
                       // docked_ changed and shows nothing.
                       if (docked_ == &control && popup_) popup_->popup(control.mapToGlobal(at));
                     });
  control.show();
  PreviewPanel->show();
  return PreviewPanel;
}

QWidget* TPreviewDock::Undock() {
  QWidget* control = docked_;
  if (!control) return nullptr;
  docked_ = nullptr;
  if (popup_) QObject::disconnect(control, &QWidget::customContextMenuRequested, popup_, nullptr);
  popup_ = nullptr;
  control->setContextMenuPolicy(Qt::DefaultContextMenu);
  PreviewPanel->layout()->removeWidget(control);
  // Without a parent, the control no longer dies with the panel.
  control->setParent(nullptr);
  notAvailable_->show();
  return control;
}

void TPreviewDock::Arrange(bool treeShown, bool explorerShown, bool previewShown) {
  const TPreviewPanelLayout layout = PreviewPanelLayout(treeShown, explorerShown, previewShown);
  // The panel's current height is saved before any hiding, and only while it sits under the tree.
  if (PreviewPanel->isVisible() && layout.BottomAligned) height_ = PanelHeight();
  treeArea_.setVisible(layout.BottomAligned);
  PreviewPanel->setVisible(previewShown);
  folderTreePanel_.setVisible(layout.TreePanelVisible);
  if (layout.SplitterVisible) SetPanelHeight(height_);
}

int TPreviewDock::PanelHeight() const {
  // While the panel is hidden its widget height is stale, so the remembered height answers.
  return PreviewPanel->isVisible() ? PreviewPanel->height() : height_;
}

void TPreviewDock::SetPanelHeight(int height) {
  const int total = PreviewSplitter->height();
  height_ = ClampedPreviewPanelHeight(height, total);
  // When the splitter has no height or a pane is hidden, only height_ is kept, for Arrange to
  // apply later. For example, a total of 400 and a height of 200 give sizes of 200 and 200.
  if (PreviewPanel->isVisible() && treeArea_.isVisible() && total > 0)
    PreviewSplitter->setSizes({std::max(0, total - height_), height_});
}
