/*
 * Gives an image node's icon view its thumbnail. It builds a plain request from the picture path,
 * the view's stamp and its size, runs it, and turns the outcome into the shown picture, the scaled
 * mark and any cache error report. A missing file or a cached thumbnail gives false and a newly
 * made one gives true, which the base view's UpdateThumbnail keeps to decide on a repaint. Cache
 * saves and cache errors from jobs both report through one shared once-only flag.
 */
#include "editor/browsers/ImageNodeView.h"

#include <filesystem>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/IconArtwork.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "model/NodeData_Prj.h"
#include "model/PrjData_Prj.h"
#include "pool/Exceptions.h"

using namespace vl::browsers;

std::string TImageNodeIconView::PicturePath() const {
  return MediaFile();
}

FileStamp TImageNodeIconView::StampOf(const std::string& path) const {
  // A view that the file finder did not make reads the stamp itself, so its cache name still
  // changes with the file.
  return Stamp().Known() ? Stamp() : ReadFileStamp(path);
}

bool TImageNodeIconView::LoadThumbnail() {
  // The job runs at once on the calling thread. ApplyThumbnail sets the picture, and that asserts
  // the view's own thread, so this must be called there.
  return ApplyThumbnail(RunThumbnailJob(Request()));
}

ThumbnailRequest TImageNodeIconView::Request() const {
  const std::string path = PicturePath();
  return MakeThumbnailRequest(path, Stamp(), size());
}

bool TImageNodeIconView::ApplyThumbnail(ThumbnailOutcome outcome) {
  switch (outcome.From) {
    // Missing and Cache both mark the picture as scaled and answer false, because nothing new was
    // made.
    case ThumbnailOutcome::Source::Missing:
      SetThumbnail(ThumbnailErrorPicture("The file \"" + PicturePath() + "\" was not found"));
      SetScaled(true);
      return false;
    case ThumbnailOutcome::Source::Cache:
      SetThumbnail(std::move(outcome.Made.Picture));
      SetScaled(true);
      return false;
    case ThumbnailOutcome::Source::Made:
      break;
  }
  MadeThumbnail& made = outcome.Made;
  // A failed job that left no picture gets the error picture built from the job's message. A
  // failed job that still returned a picture keeps that picture.
  if (made.Failed && made.Picture.isNull()) made.Picture = ThumbnailErrorPicture(made.Error);
  SetScaled(made.Scaled);
  SetThumbnail(std::move(made.Picture));
  // A cache write that failed inside the job is reported here, through the same once-only report
  // that SaveThumbnailToCache uses.
  if (!outcome.CacheError.empty()) ReportCacheError(Exception(outcome.CacheError));
  return true;
}

void TImageNodeIconView::ViewNode() {
  const std::string path = PicturePath();
  std::error_code ec;
  // The error_code overload keeps exists from throwing. On an error it answers false, so a path
  // that cannot be checked is treated as absent.
  if (!std::filesystem::exists(path, ec)) {
    PrjMsgViewer().Info("Can not view file \"" + path + "\" - it does not exist");
    return;
  }
  // Viewing is handed to the hook in the shared action table; with no hook set, nothing happens.
  if (NodeViewActions().ViewCurrent) NodeViewActions().ViewCurrent(*this);
}

void TImageNodeIconView::SaveThumbnailToCache(const std::string& path) {
  try {
    // The cache folder is read from the settings at each save. StampOf supplies a stamp even for a
    // view that has no known one.
    TThumbnailCache(Thumbnails().EffectiveCacheFolder()).Save(path, StampOf(path), Thumbnail());
  } catch (const std::exception& e) {
    ReportCacheError(e);
  }
}

void TImageNodeIconView::ReportCacheError(const std::exception& e) {
  // This flag is shared by every image view and is never cleared, whichever of the two paths
  // reports first.
  static bool reported = false;
  if (reported) return;
  reported = true;
  PrjMsgViewer().ErrorWithSystemMessage(
      "Unable to save image thumbnail into the thumbnail cache for fast loading.", e);
}

int TImageNodeIconView::BuiltInThumbnailIndex() const {
  return kThumbImage;
}
