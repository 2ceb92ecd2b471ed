#pragma once
// The desktop's wallpaper: which picture it shows and how, read and set through whatever the desktop
// offers. Where it offers nothing we know, every change is refused with one clear message.

#include <memory>
#include <string>

namespace vl {

class IDesktopBus;

inline constexpr const char* kWallpaperUnsupported = "Setting the wallpaper is not supported on this desktop";

// How the picture fills the desktop; the numbers are the stored styles of the wallpaper tool.
enum class WallpaperStyle { Centre = 0, Tile = 1, Stretch = 2 };

class IDesktopWallpaper {
 public:
  virtual ~IDesktopWallpaper() = default;
  // False where the wallpaper can be neither read nor set.
  virtual bool Available() const = 0;
  // The picture file of the current wallpaper; empty when there is none (or it is not a local file).
  virtual std::string CurrentFile() const = 0;
  virtual WallpaperStyle CurrentStyle() const = 0;
  // Shows the file with the style; an empty file name removes the wallpaper. Raises Exception when the
  // desktop cannot take it.
  virtual void Apply(const std::string& file, WallpaperStyle style) = 0;
};

// The stand-in for desktops without a known setting: nothing to read, and Apply raises
// kWallpaperUnsupported.
class UnsupportedDesktopWallpaper : public IDesktopWallpaper {
 public:
  bool Available() const override { return false; }
  std::string CurrentFile() const override { return {}; }
  WallpaperStyle CurrentStyle() const override { return WallpaperStyle::Centre; }
  void Apply(const std::string& file, WallpaperStyle style) override;
};

// The desktops whose wallpaper we know how to set.
enum class WallpaperDesktop {
  None,      // unknown: the unsupported stand-in
  Gnome,     // GSettings, org.gnome.desktop.background (GNOME, Unity, Budgie, Pantheon)
  Cinnamon,  // GSettings, org.cinnamon.desktop.background
  Mate,      // GSettings, org.mate.background
  Xfce,      // xfconf over the session bus
  Plasma,    // the Plasma shell's script call over the session bus
};

// The desktop of a session whose XDG_CURRENT_DESKTOP is `currentDesktop`: names separated by ":",
// letter case ignored, the first name we know decides. Other desktops may have a known schema
// installed and still ignore it.
WallpaperDesktop WallpaperDesktopFor(const std::string& currentDesktop);

// Whether such a session draws its background from org.gnome.desktop.background.
bool DesktopUsesGnomeBackground(const std::string& currentDesktop);

// The wallpaper setting of that desktop: a GSettings desktop only when its schema is installed, the
// bus desktops through `bus`; otherwise the unsupported stand-in.
std::unique_ptr<IDesktopWallpaper> DesktopWallpaperFor(const std::string& currentDesktop,
                                                       std::unique_ptr<IDesktopBus> bus);

// The wallpaper setting of this session's desktop (XDG_CURRENT_DESKTOP), over the session bus.
std::unique_ptr<IDesktopWallpaper> SystemDesktopWallpaper();

}  // namespace vl
