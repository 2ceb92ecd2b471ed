#pragma once
// The replayer's own picture loader: image objects of a show read their pictures through it. It knows
// BMP and JPEG files only (the publisher converts every other picture), decodes in this process and
// keeps no shared state, so it runs on the preparation worker.

#include <memory>
#include <optional>
#include <string>

#include "model/Defs_Prj.h"
#include "model/MediaObject_VL.h"

// A new bitmap of the picture file. Where there is no picture to show, the picture is a line of text
// that says why, and the show goes on:
// - no file under the name (exactly or in any mix of case, see FindFileIgnoringCase):
//   "File not found. (<file name>)";
// - a device, FIFO or folder under the name (never opened, so nothing blocks):
//   "The file "<file name>" is not a regular file.";
// - a file that is no picture (without extension, or with the extension of no picture format):
//   "The file "<file name>" is not a picture file.".
// The extension, in any case, chooses the decoder: ".bmp", ".jpg" and ".jpeg"; the extension of
// another picture format (which the publisher converts) raises the reporter's runtime error
// "Unknown file extension: <extension>" at "LoadGfx". A BMP or JPEG that cannot be decoded (damaged,
// or no picture under a picture's name) raises Exception naming it. The caller owns the bitmap.
std::unique_ptr<TInBitmap> LoadGfx(const std::string& fileName);

namespace vl {

// The path of an existing file whose path matches `path` ignoring ASCII case, component by component
// (a published folder or CD may have had its names lower-cased). The exact path is preferred; among
// several matches of one component the first in byte order wins. Nothing when no file matches.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);

// The bytes of a picture file, read without ever blocking: nothing when path is missing or is not a
// regular file (any more). A file that cannot be read or is larger than any picture the decoders take
// raises Exception naming the picture as `name`.
std::optional<std::string> ReadPictureBytes(const std::string& path, const std::string& name);

// The replayer's picture source for the show model: files through LoadGfx (failures raise, so the
// preparation that asked ends the show with the message), and only plain texts drawn.
class ReplayerPictureSource : public ObjectPictureSource {
 public:
  Bitmap32 LoadPicture(const std::string& fileName) override;
  bool PlainTextOnly() const override { return true; }
};

}  // namespace vl
