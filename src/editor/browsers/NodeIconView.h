#pragma once
// TVLNodeIconView: one node shown as a thumbnail with a caption and a few marks, in the browsers and
// the slide strip. It takes part in its list's selection (mouse presses go to the list), answers
// "view" and "edit" for its node, and keeps its thumbnail. One subclass per node kind adds the
// kind's thumbnail and commands; CreateNodeIconView (NodeIconViewFactory.h) picks it.
//
// What the views cannot do themselves (the previewer, the slide and frame editors, the audio
// preview, the settings command) they ask through NodeViewActions(), which the main window fills.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editor/browsers/ElidedCaption.h"
#include "editor/browsers/IconGeometry.h"
#include "editor/browsers/ThumbnailCache.h"

class TVLNodeData;
class TVL_ListViewScrollBox;

class TVLNodeIconView;

struct TNodeViewActions {
  // Shows the active list's current item in the previewer.
  std::function<void(TVLNodeIconView&)> ViewCurrent;
  // Plays an audio node's file.
  std::function<void(TVLNodeData&)> PlayAudio;
  // The slide and frame editors, modal; true when the node may have changed.
  std::function<bool(TVLNodeData&)> EditSlide;
  std::function<bool(TVLNodeData&)> EditFrame;
  // The "Settings..." command of the current item (a double click on the caption).
  std::function<void(TVLNodeIconView&)> EditSettings;
};
TNodeViewActions& NodeViewActions();

class TVLNodeIconView : public QWidget {
 public:
  // Sized from the thumbnail settings (ClampedThumbnailSize of Thumbnails().ViewSize).
  explicit TVLNodeIconView(QWidget* parent = nullptr);
  ~TVLNodeIconView() override;

  // A view shows one node; owned nodes are freed with the view.
  void AttachNode(TVLNodeData* node, bool owned);
  TVLNodeData* NodeData() const { return node_; }
  // Caption and file information from the node.
  void ShowNode();
  void SetFileInfo(const std::string& path);
  void SetCaption(const std::string& text);
  const std::string& CaptionText() const { return caption_; }
  std::string GetMediaFilePath() const;
  // The file the node names: a slide of a project as the project stores it, an item of the file views
  // by its own path, where a backslash is part of a name.
  std::string MediaFile() const;

  // The list the view belongs to (set by the list when it adds the view).
  void SetList(TVL_ListViewScrollBox* list) { list_ = list; }
  TVL_ListViewScrollBox* List() const { return list_; }
  bool IsInProjectList() const;

  void SetThumbnail(QImage picture);
  const QImage& Thumbnail() const { return thumbnail_; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool on) { scaled_ = on; }
  bool Selected() const { return selected_; }
  void SetSelected(bool on);
  bool FocusMark() const { return focusMark_; }
  void SetFocusMark(bool on);
  bool InSubfolder() const { return inSubfolder_; }
  void SetInSubfolder(bool on) { inSubfolder_ = on; }
  bool UsedInProject() const { return usedInProject_; }
  void SetUsedInProject(bool on);
  // The file finder's size and time of the file the view was made from.
  void SetFileStamp(const vl::browsers::FileStamp& stamp) { stamp_ = stamp; }
  const vl::browsers::FileStamp& Stamp() const { return stamp_; }
  bool ThumbnailChanged() const { return thumbnailChanged_; }

  // True when a new thumbnail was made (and should be painted).
  virtual bool LoadThumbnail() { return false; }
  void NotifyChanged();
  virtual void ViewNode() {}
  // Base: opens the media file with the desktop's program for it.
  virtual bool EditNode();
  virtual void UpdateThumbnail();
  virtual void SaveThumbnailToCache(const std::string& /*path*/) {}
  // What the lists call: UpdateThumbnail, then an immediate repaint when it changed.
  void RefreshThumbnail();
  // The built-in picture shown while there is no thumbnail.
  virtual int BuiltInThumbnailIndex() const = 0;

  std::function<void(TVLNodeIconView&)> OnChanged;
  std::function<void(TVLNodeIconView&)> OnDoubleClick;

  // The caption line's height.
  int TextHeight() const;
  vl::browsers::IconLayout Layout() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  bool thumbnailChanged_ = false;

 private:
  void DrawEdge(class QPainter& painter, vl::browsers::IconEdge edge) const;

  QImage thumbnail_;
  std::unique_ptr<TVLNodeData> ownedNode_;
  TVLNodeData* node_ = nullptr;
  TVL_ListViewScrollBox* list_ = nullptr;
  std::string caption_;
  vl::browsers::TElidedCaption shownCaption_;
  bool scaled_ = true;
  bool selected_ = false;
  bool focusMark_ = false;
  bool inSubfolder_ = false;
  bool usedInProject_ = false;
  int lastMouseUpY_ = 0;
  vl::browsers::FileStamp stamp_;
};

// The handler of an icon view's event, as a list's owner gives it.
using TVLIconViewHandler = std::function<void(TVLNodeIconView&)>;

// Passes a view's double click and thumbnail change on to a list's handlers, read when the event
// comes (the list's owner sets them at any time); a change nobody handles redraws the view's
// thumbnail. The handlers must outlive the view (they are members of what shows it).
void ForwardIconViewEvents(TVLNodeIconView& view, const TVLIconViewHandler& onDoubleClick,
                           const TVLIconViewHandler& onChanged);
