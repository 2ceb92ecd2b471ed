/*
 * Checks the media file's extension, then either shows a notice that names the feature or opens
 * the EXIF viewer on the file, titled with the caption.
 */
#include "editor/tools/ExifCommand_VL.h"

#include <QString>
#include <filesystem>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/tools/ExifF_VL.h"

bool CarriesExifOrIptc(const std::string& fileName) {
  // Only the last extension counts, compared in lower case: "Photo.JPG" passes, "a.jpg.png" yields
  // ".png" and fails, and a name without an extension gives an empty string and fails.
  const QString ext = QString::fromStdString(std::filesystem::path(fileName).extension().string()).toLower();
  return ext == ".jpeg" || ext == ".jpg" || ext == ".tiff" || ext == ".tif";
}

void ExifCommandExecute(const std::string& mediaFile, const std::string& caption, QWidget* parent,
                        const std::function<void(TExifForm&)>& show) {
  if (!CarriesExifOrIptc(mediaFile)) {
    PrjMsgViewer().Info(
        "Only jpeg and tiff files contains IPTC and/or EXIF information. \r\nIt is not possible to use the "
        "\"" +
        caption + "\" feature on files in other image formats");
    return;
  }
  TExifForm form(parent);
  form.setWindowTitle(QString::fromStdString(caption));
  form.LoadFile(mediaFile);
  if (show)
    show(form);
  else
    form.exec();
}
