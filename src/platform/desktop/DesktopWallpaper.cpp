#include "platform/desktop/DesktopWallpaper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/desktop/GSettingsWallpaper.h"
#include "pool/Exceptions.h"

namespace vl {

void UnsupportedDesktopWallpaper::Apply(const std::string&, WallpaperStyle) {
  throw Exception(kWallpaperUnsupported);
}

bool DesktopUsesGnomeBackground(const std::string& currentDesktop) {
  std::string lower(currentDesktop);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::size_t start = 0;
  while (start <= lower.size()) {
    const std::size_t end = std::min(lower.find(':', start), lower.size());
    const std::string name = lower.substr(start, end - start);
    if (name == "gnome" || name == "unity" || name == "budgie" || name == "pantheon") return true;
    start = end + 1;
  }
  return false;
}

std::unique_ptr<IDesktopWallpaper> SystemDesktopWallpaper() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  if (DesktopUsesGnomeBackground(desktop != nullptr ? desktop : ""))
    if (std::unique_ptr<IDesktopWallpaper> gsettings = GSettingsWallpaper::Open()) return gsettings;
  return std::make_unique<UnsupportedDesktopWallpaper>();
}

}  // namespace vl
