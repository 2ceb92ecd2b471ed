#pragma once
// The preview panel at the bottom of the folder-tree panel, where the previewer docks its view. The
// panel shares the folder-tree panel with the tree (and the explorer folder) through a vertical
// splitter, and fills it alone when both are switched off.

#include <string>

class QLabel;
class QMenu;
class QSplitter;
class QWidget;

// Where the preview panel goes and what else shows, from what is switched on.
struct TPreviewPanelLayout {
  // The panel sits below the tree with a splitter between them; else it fills the folder-tree panel.
  bool BottomAligned = false;
  bool SplitterVisible = false;
  // The folder-tree panel (and the splitter beside it) shows.
  bool TreePanelVisible = false;

  bool operator==(const TPreviewPanelLayout&) const = default;
};
TPreviewPanelLayout PreviewPanelLayout(bool treeShown, bool explorerShown, bool previewShown);

// A stored panel height is outside input: it is kept to what leaves the tree usable.
int ClampedPreviewPanelHeight(int stored, int panelHeight);

class TPreviewDock {
 public:
  static constexpr int kDesignedHeight = 200;

  // `treeArea` (the tree and the explorer folder) is moved into the new splitter.
  TPreviewDock(QWidget& folderTreePanel, QWidget& treeArea);

  QSplitter* PreviewSplitter;
  QWidget* PreviewPanel;

  // Moves the control into the panel, filling it, with the pop-up menu on its right button; the panel
  // shows. Returns the panel.
  QWidget* Dock(QWidget& control, QMenu* popup);
  // Takes the docked control out of the panel (unparented, for its owner to take back) and returns
  // it; null when none is docked.
  QWidget* Undock();
  QWidget* DockedControl() const { return docked_; }

  // Shows or hides the tree area and the panel as the layout rule says.
  void Arrange(bool treeShown, bool explorerShown, bool previewShown);
  int PanelHeight() const;
  void SetPanelHeight(int height);

 private:
  QWidget& folderTreePanel_;
  QWidget& treeArea_;
  QLabel* notAvailable_;
  QWidget* docked_ = nullptr;
  QMenu* popup_ = nullptr;
  int height_ = kDesignedHeight;
};
