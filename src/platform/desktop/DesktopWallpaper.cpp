#include "platform/desktop/DesktopWallpaper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/desktop/DesktopBus.h"
#include "platform/desktop/GSettingsWallpaper.h"
#include "platform/desktop/PlasmaWallpaper.h"
#include "platform/desktop/XfconfWallpaper.h"
#include "pool/Exceptions.h"

namespace vl {

void UnsupportedDesktopWallpaper::Apply(const std::string&, WallpaperStyle) {
  throw Exception(kWallpaperUnsupported);
}

WallpaperDesktop WallpaperDesktopFor(const std::string& currentDesktop) {
  static const std::pair<const char*, WallpaperDesktop> kKnown[] = {
      {"gnome", WallpaperDesktop::Gnome},         {"unity", WallpaperDesktop::Gnome},
      {"budgie", WallpaperDesktop::Gnome},        {"pantheon", WallpaperDesktop::Gnome},
      {"x-cinnamon", WallpaperDesktop::Cinnamon}, {"cinnamon", WallpaperDesktop::Cinnamon},
      {"mate", WallpaperDesktop::Mate},           {"xfce", WallpaperDesktop::Xfce},
      {"kde", WallpaperDesktop::Plasma}};
  // Example: "ubuntu:GNOME" lowers to "ubuntu:gnome"; "ubuntu" matches nothing, start moves to 7,
  // and "gnome" gives Gnome.
  std::string lower(currentDesktop);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::size_t start = 0;
  // The last name ends at size(), so start becomes size()+1 and the loop stops; an empty value
  // yields one empty name, which matches nothing, so None.
  while (start <= lower.size()) {
    const std::size_t end = std::min(lower.find(':', start), lower.size());
    const std::string name = lower.substr(start, end - start);
    for (const auto& [known, desktop] : kKnown)
      if (name == known) return desktop;
    start = end + 1;
  }
  return WallpaperDesktop::None;
}

bool DesktopUsesGnomeBackground(const std::string& currentDesktop) {
  return WallpaperDesktopFor(currentDesktop) == WallpaperDesktop::Gnome;
}

std::unique_ptr<IDesktopWallpaper> DesktopWallpaperFor(const std::string& currentDesktop,
                                                       std::unique_ptr<IDesktopBus> bus) {
  std::unique_ptr<IDesktopWallpaper> wallpaper;
  switch (WallpaperDesktopFor(currentDesktop)) {
    case WallpaperDesktop::Gnome:
      wallpaper = GSettingsWallpaper::Open(GSettingsWallpaper::kGnome);
      break;
    case WallpaperDesktop::Cinnamon:
      wallpaper = GSettingsWallpaper::Open(GSettingsWallpaper::kCinnamon);
      break;
    case WallpaperDesktop::Mate:
      wallpaper = GSettingsWallpaper::Open(GSettingsWallpaper::kMate);
      break;
    case WallpaperDesktop::Xfce:
      wallpaper = std::make_unique<XfconfWallpaper>(std::move(bus));
      break;
    case WallpaperDesktop::Plasma:
      wallpaper = std::make_unique<PlasmaWallpaper>(std::move(bus));
      break;
    case WallpaperDesktop::None:
      break;
  }
  // Covers None and any GSettings desktop whose schema Open could not find. The bus is moved only
  // into the Xfce and Plasma backends and is otherwise dropped unused; the session bus connects
  // only when called.
  if (!wallpaper) wallpaper = std::make_unique<UnsupportedDesktopWallpaper>();
  return wallpaper;
}

std::unique_ptr<IDesktopWallpaper> SystemDesktopWallpaper() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return DesktopWallpaperFor(desktop != nullptr ? desktop : "", SessionDesktopBus());
}

}  // namespace vl
