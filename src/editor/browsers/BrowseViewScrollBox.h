#pragma once
// TVL_BrowseViewScrollBox: a list that owns its icon views and lays them out as a grid wrapped to
// its width. The browsers (files, and later repository and templates) derive from it. Deleting an
// item of a browser moves its files to the trash.

#include <string>
#include <vector>

#include "editor/browsers/ListViewScrollBox.h"

class TVLNodeData;

class TVL_BrowseViewScrollBox : public TVL_ListViewScrollBox {
 public:
  explicit TVL_BrowseViewScrollBox(QWidget* parent = nullptr);
  ~TVL_BrowseViewScrollBox() override;

  TVLNodeIconView* Items(int index) const override;
  int Count() const override { return static_cast<int>(items_.size()); }
  void SetItem(int index, TVLNodeIconView* view);

  // Takes the view: wires the main window's handlers, shows it and places it at the end.
  virtual TVLNodeIconView* AddItem(TVLNodeIconView* view);
  // A view for the node (owned) through CreateNodeIconView, then AddItem.
  virtual TVLNodeIconView* AddNode(TVLNodeData* node);
  void ArrangeItems() override;
  void ClearItems();
  // Items whose media file is the path (compared in lower case) get the used mark.
  void MarkUsed(const std::string& path);
  void ClearUsedMarks();
  // Every item's used mark anew: on exactly when its media file is one of usedPaths (compared in
  // lower case). The marks then follow the project after deletes, pastes and undo as well.
  void RemarkUsed(const std::vector<std::string>& usedPaths);
  // Moves the media file (unless the node only refers to it) and the item's source file, when it is
  // another file or alsoSourceFile, to the trash, then frees the item. False when the media file
  // could not be moved.
  bool DeleteItem(int index, bool alsoSourceFile) override;

  // Places one item in the grid.
  void PlaceItem(TVLNodeIconView& view, int index);

  // From the thumbnail settings at creation; the main window sets them when the preference changes.
  int ThumbnailWidth = 160;
  int ThumbnailHeight = 120;
  // The main window's handlers, given to every added item.
  std::function<void(TVLNodeIconView&)> OnItemDoubleClick;
  std::function<void(TVLNodeIconView&)> OnThumbnailChanged;

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  void UpdateCanvasSize();

  std::vector<TVLNodeIconView*> items_;
  bool updating_ = false;
};
