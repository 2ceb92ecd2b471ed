#pragma once
// The icon view of an image node (kind 6): its thumbnail comes from the cache or from the picture
// file. Thumbnails that are scaled and took longer than the settings' limit are cached; an
// undecodable picture shows the image machine's error picture.

#include "editor/browsers/NodeIconView.h"

class TImageNodeIconView : public TVLNodeIconView {
 public:
  using TVLNodeIconView::TVLNodeIconView;
  // The picture's path: the node's media file, in the project's folder when it is a bare name.
  std::string PicturePath() const;
  // False when the thumbnail came from the cache or the file is missing; true when it was made.
  bool LoadThumbnail() override;
  void ViewNode() override;
  void SaveThumbnailToCache(const std::string& path) override;
  int BuiltInThumbnailIndex() const override;

 private:
  vl::browsers::FileStamp StampOf(const std::string& path) const;
};
