#include "platform/desktop/DesktopWallpaper.h"

#include "platform/desktop/GSettingsWallpaper.h"
#include "pool/Exceptions.h"

namespace vl {

void UnsupportedDesktopWallpaper::Apply(const std::string&, WallpaperStyle) {
  throw Exception(kWallpaperUnsupported);
}

std::unique_ptr<IDesktopWallpaper> SystemDesktopWallpaper() {
  if (std::unique_ptr<IDesktopWallpaper> gsettings = GSettingsWallpaper::Open()) return gsettings;
  return std::make_unique<UnsupportedDesktopWallpaper>();
}

}  // namespace vl
