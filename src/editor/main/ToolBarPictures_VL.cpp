#include "editor/main/ToolBarPictures_VL.h"

#include "editor/main/Artwork_VL.h"

const std::vector<std::pair<TCommandId, const char*>>& MainToolBarCommands() {
  static const std::vector<std::pair<TCommandId, const char*>> commands = {
      {TCommandId::PrjNew, "document-new"},
      {TCommandId::PrjOpen, "document-open"},
      {TCommandId::PrjSave, "document-save"},
      {TCommandId::IncludeSubFolders, "folder-subfolders"},
      {TCommandId::RunFolder, "view-presentation"},
      {TCommandId::EditPrjSettings, "document-properties"},
      {TCommandId::RunProject, "media-playback-start"},
      {TCommandId::OutputPrj, "document-export"},
      {TCommandId::ViewThumbnail, "view-preview"},
      {TCommandId::EditContents, "document-edit"},
      {TCommandId::EditThumbnailSettings, "configure"},
  };
  return commands;
}

const std::vector<const char*>& PreviewerToolBarPictures() {
  static const std::vector<const char*> names = {"zoom-in",        "zoom-out",      "zoom-select",
                                                 "zoom-original",  "image-sharpen", "zoom-fit-best",
                                                 "zoom-fit-shrink"};
  return names;
}

QIcon ToolBarPicture(const char* name) {
  return QIcon::fromTheme(QString::fromLatin1(name), ToolPictureArtwork(name));
}
