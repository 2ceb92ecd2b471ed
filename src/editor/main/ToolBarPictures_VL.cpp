/*
 * Holds the tool bars' tables of commands and picture names, and chooses, per name, between the
 * icon theme's picture and the built-in artwork. ToolBarPicture renders the theme icon at 24×24
 * and asks ReadsAsDisabled whether it would look greyed against the palette's window colour. If
 * the theme has no icon, or the icon fails that test, ToolPictureArtwork supplies the picture.
 */
#include "editor/main/ToolBarPictures_VL.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>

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

bool ReadsAsDisabled(const QImage& picture, const QColor& bar) {
  // Converting to ARGB32 lets every pixel be read with its alpha, whatever the source format.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  long long shade = 0;
  long long opaque = 0;
  long long coloured = 0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb pixel = argb.pixel(x, y);
      // Pixels under half opacity are skipped, so the transparent margin counts toward neither the
      // shade nor the colour.
      if (qAlpha(pixel) < 128) continue;
      ++opaque;
      shade += qGray(pixel);
      // A few tinted pixels of anti-aliasing make no colour.
      if (QColor(pixel).hsvSaturation() > 60) ++coloured;
    }
  // A picture with no opaque pixel counts as disabled, so the built-in artwork replaces it; this
  // also keeps the division below from dividing by zero.
  if (opaque == 0) return true;
  const int difference = std::abs(static_cast<int>(shade / opaque) - qGray(bar.rgb()));
  // "Colourless" means under 5% saturated pixels. With 400 opaque pixels and 15 saturated: 300 <
  // 400. A mean grey of 200 on a bar of grey 239 differs by 39 < 64, so the picture reads as
  // disabled. With 25 saturated pixels, 500 ≥ 400 and the picture is kept.
  return coloured * 20 < opaque && difference < 64;
}

QIcon ToolBarPicture(const char* name) {
  const QIcon theme = QIcon::fromTheme(QString::fromLatin1(name));
  if (!theme.isNull() &&
      !ReadsAsDisabled(theme.pixmap(24, 24).toImage(), QGuiApplication::palette().color(QPalette::Window)))
    return theme;
  return ToolPictureArtwork(name);
}
