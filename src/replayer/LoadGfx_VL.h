#pragma once
// The replayer's own picture loader: image objects of a show read their pictures through it. It knows
// BMP and JPEG files only (the publisher converts every other picture), decodes in this process and
// keeps no shared state, so it runs on the preparation worker.

#include <memory>
#include <optional>
#include <string>

#include "model/Defs_Prj.h"
#include "model/MediaObject_VL.h"

// A new bitmap of the picture file. A file that does not exist (under its exact name or any mix of
// case, see FindFileIgnoringCase) gives a picture of the text "File not found. (<file name>)". The
// extension, in any case, chooses the decoder: ".bmp", ".jpg" and ".jpeg"; any other raises the
// reporter's runtime error "Unknown file extension: <extension>" at "LoadGfx". A file that cannot be
// decoded raises Exception naming it. The caller owns the bitmap.
std::unique_ptr<TInBitmap> LoadGfx(const std::string& fileName);

namespace vl {

// The path of an existing file whose path matches `path` ignoring ASCII case, component by component
// (a published folder or CD may have had its names lower-cased). The exact path is preferred; among
// several matches of one component the first in byte order wins. Nothing when no file matches.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);

// The replayer's picture source for the show model: files through LoadGfx (failures raise, so the
// preparation that asked ends the show with the message), and only plain texts drawn.
class ReplayerPictureSource : public ObjectPictureSource {
 public:
  Bitmap32 LoadPicture(const std::string& fileName) override;
  bool PlainTextOnly() const override { return true; }
};

}  // namespace vl
