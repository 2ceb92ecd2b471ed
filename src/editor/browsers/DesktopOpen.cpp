#include "editor/browsers/DesktopOpen.h"

#include <QString>
#include <QUrl>
#include <filesystem>

#include "model/gfx/ExtCollection_Prj.h"
#include "pool/ShellLauncher.h"

namespace vl::browsers {

// Gives a file: URL only for an absolute path to an existing regular file whose lower-cased
// extension is a Short entry of TExtCollection; OpenWithDesktop hands that URL to the launcher.
std::optional<std::string> DesktopOpenTarget(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path file(path);
  if (path.empty() || !file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::string ext = file.extension().string();
  // extension() keeps the dot, so a size under 2 means no extension or a bare dot. ".JPG" becomes
  // "jpg" below.
  if (ext.size() < 2) return std::nullopt;
  ext.erase(0, 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const TExtCollection::Row& row : TExtCollection::GetInstance().Rows()) {
    if (row.Short == ext)
      return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
  }
  return std::nullopt;
}

bool OpenWithDesktop(const std::string& path) {
  const std::optional<std::string> target = DesktopOpenTarget(path);
  return target && Launcher().OpenDocument(*target);
}

}  // namespace vl::browsers
