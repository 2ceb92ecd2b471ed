#pragma once
// The icon view of an image node (kind 6): its thumbnail comes from the cache or from the picture
// file. Thumbnails that are scaled and took longer than the settings' limit are cached; an
// undecodable picture shows the image machine's error picture. The work itself is a plain request that
// any thread may answer (ThumbnailJob.h): LoadThumbnail answers it at once, the Files browser on its
// workers.

#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/ThumbnailJob.h"

class TImageNodeIconView : public TVLNodeIconView {
 public:
  using TVLNodeIconView::TVLNodeIconView;
  // The picture's path: the node's media file, in the project's folder when it is a bare name.
  std::string PicturePath() const;
  // False when the thumbnail came from the cache or the file is missing; true when it was made.
  bool LoadThumbnail() override;
  // The thumbnail's work as plain data (main thread).
  vl::browsers::ThumbnailRequest Request() const;
  // Shows the outcome of the request; the result is LoadThumbnail's (main thread).
  bool ApplyThumbnail(vl::browsers::ThumbnailOutcome outcome);
  void ViewNode() override;
  void SaveThumbnailToCache(const std::string& path) override;
  int BuiltInThumbnailIndex() const override;

 private:
  vl::browsers::FileStamp StampOf(const std::string& path) const;
  // One message box per run is enough: every later thumbnail would fail the same way.
  static void ReportCacheError(const std::exception& e);
};
