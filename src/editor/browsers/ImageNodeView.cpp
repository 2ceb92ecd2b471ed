#include "editor/browsers/ImageNodeView.h"

#include <filesystem>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/IconArtwork.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "model/NodeData_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"

using namespace vl::browsers;

std::string TImageNodeIconView::PicturePath() const {
  std::string path = GetMediaFilePath();
  const TPrjData* project = NodeData()->GetOwner();
  if (project != nullptr && !path.empty() && path.find_first_of("/\\") == std::string::npos) {
    const std::size_t slash = project->FileName.find_last_of('/');
    if (slash != std::string::npos) path = project->FileName.substr(0, slash + 1) + path;
  }
  return path;
}

FileStamp TImageNodeIconView::StampOf(const std::string& path) const {
  // A view that the file finder did not make reads the stamp itself, so its cache name still
  // changes with the file.
  return Stamp().Known() ? Stamp() : ReadFileStamp(path);
}

bool TImageNodeIconView::LoadThumbnail() {
  const std::string path = PicturePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    SetThumbnail(TGfxMachine::InBitmapToBitmap(
        *TGfxMachine::LoadErrorPicture("The file \"" + path + "\" was not found")));
    SetScaled(true);
    return false;
  }
  const ThumbnailSettings& settings = Thumbnails();
  const FileStamp stamp = StampOf(path);
  const TThumbnailCache cache(settings.EffectiveCacheFolder());
  if (std::optional<QImage> cached = cache.Load(path, stamp)) {
    SetThumbnail(std::move(*cached));
    SetScaled(true);
    return false;
  }
  const std::int64_t start = settings.ClockMs();
  MadeThumbnail made = settings.Make(path, size());
  const std::int64_t elapsed = settings.ClockMs() - start;
  SetScaled(made.Scaled);
  SetThumbnail(std::move(made.Picture));
  if (made.Scaled && !made.Failed && elapsed > settings.CacheAboveMs) SaveThumbnailToCache(path);
  return true;
}

void TImageNodeIconView::ViewNode() {
  const std::string path = PicturePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    PrjMsgViewer().Info("Can not view file \"" + path + "\" - it does not exist");
    return;
  }
  if (NodeViewActions().ViewCurrent) NodeViewActions().ViewCurrent(*this);
}

void TImageNodeIconView::SaveThumbnailToCache(const std::string& path) {
  // One box per run is enough: every later thumbnail would fail the same way.
  static bool reported = false;
  try {
    TThumbnailCache(Thumbnails().EffectiveCacheFolder()).Save(path, StampOf(path), Thumbnail());
  } catch (const std::exception& e) {
    if (reported) return;
    reported = true;
    PrjMsgViewer().ErrorWithSystemMessage(
        "Unable to save image thumbnail into the thumbnail cache for fast loading.", e);
  }
}

int TImageNodeIconView::BuiltInThumbnailIndex() const {
  return kThumbImage;
}
