#pragma once
// The icon views of the node kinds without a picture file of their own: menu (4), slide (5),
// audio (8, 9, 13) and frame (10) nodes. Image nodes (6) are in ImageNodeView.h.

#include <vector>

#include "editor/browsers/FrameThumbnailPictures.h"
#include "editor/browsers/NodeIconView.h"

class TFrameNodeData;

class TMenuNodeIconView : public TVLNodeIconView {
 public:
  using TVLNodeIconView::TVLNodeIconView;
  // Nothing to load; the caller repaints.
  bool LoadThumbnail() override { return true; }
  int BuiltInThumbnailIndex() const override;
};

class TSlideNodeIconView : public TVLNodeIconView {
 public:
  using TVLNodeIconView::TVLNodeIconView;
  void ViewNode() override;
  bool EditNode() override;
  int BuiltInThumbnailIndex() const override;
};

class TAudioNodeIconView : public TVLNodeIconView {
 public:
  using TVLNodeIconView::TVLNodeIconView;
  void ViewNode() override;
  // By the file's extension: ".wav" wave, ".mid" MIDI, ".mp3" MP3; other audio files (from a project
  // file) get the wave picture.
  int BuiltInThumbnailIndex() const override;
};

class TFrameNodeIconView : public TVLNodeIconView {
 public:
  using TVLNodeIconView::TVLNodeIconView;
  void ViewNode() override;
  bool EditNode() override;
  // Renders the frame's objects when the preference asks and no object shows another node.
  void UpdateThumbnail() override;
  int BuiltInThumbnailIndex() const override;
  // The pictures UpdateThumbnail decodes for its small drawing of the frame (none when it draws none,
  // or draws a frame shown elsewhere as it is shown), so that they can be decoded beforehand.
  std::vector<vl::browsers::TFramePictureKey> PictureKeys() const;

 private:
  // The frame the thumbnail draws, or null.
  TFrameNodeData* DrawnFrame() const;
  // The thumbnail's size over the frame's (at most 1).
  double DrawnScale(const TFrameNodeData& frame) const;
};
