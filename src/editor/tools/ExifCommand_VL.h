#pragma once
// The editor's "IPTC/EXIF File Information..." command on one media file: JPEG and TIFF files open
// the EXIF viewer, other files get a notice that they carry no such information.

#include <functional>
#include <string>

class QWidget;
class TExifForm;

// Whether the file's extension (any case) is one of .jpeg, .jpg, .tiff and .tif.
bool CarriesExifOrIptc(const std::string& fileName);

// Runs the command: `caption` is the command's plain caption, the viewer's title and the name of the
// feature in the notice. `show` shows the loaded viewer (modally, unless a test answers it).
void ExifCommandExecute(const std::string& mediaFile, const std::string& caption, QWidget* parent,
                        const std::function<void(TExifForm&)>& show = {});
