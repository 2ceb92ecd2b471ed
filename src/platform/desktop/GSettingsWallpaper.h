#pragma once
// The wallpaper of desktops that keep it in GSettings: GNOME and its relatives under
// org.gnome.desktop.background ("picture-uri", and "picture-uri-dark" where the schema has it, hold
// the file as a URI), Cinnamon under org.cinnamon.desktop.background ("picture-uri") and MATE under
// org.mate.background ("picture-filename", a plain path); "picture-options" holds the style in all
// three. The values are set through the API, never through a command line.

#include <memory>

#include "platform/desktop/DesktopWallpaper.h"

typedef struct _GSettings GSettings;

namespace vl {

// Where a desktop's schema keeps the picture.
struct GSettingsWallpaperKeys {
  const char* Schema;
  const char* FileKey;
  bool FileIsUri;  // else a plain path
};

class GSettingsWallpaper : public IDesktopWallpaper {
 public:
  static constexpr const char* kSchema = "org.gnome.desktop.background";
  static constexpr GSettingsWallpaperKeys kGnome{kSchema, "picture-uri", true};
  static constexpr GSettingsWallpaperKeys kCinnamon{"org.cinnamon.desktop.background", "picture-uri", true};
  static constexpr GSettingsWallpaperKeys kMate{"org.mate.background", "picture-filename", false};

  // Null when the schema is not installed (creating settings for a missing schema would abort the
  // program, so it is looked up first).
  static std::unique_ptr<GSettingsWallpaper> Open(const GSettingsWallpaperKeys& keys = kGnome);
  ~GSettingsWallpaper() override;

  bool Available() const override { return true; }
  std::string CurrentFile() const override;
  WallpaperStyle CurrentStyle() const override;
  void Apply(const std::string& file, WallpaperStyle style) override;

 private:
  GSettingsWallpaper(GSettings* settings, const GSettingsWallpaperKeys& keys, bool hasDark)
      : settings_(settings), keys_(keys), hasDark_(hasDark) {}

  GSettings* settings_;
  GSettingsWallpaperKeys keys_;
  bool hasDark_;
};

}  // namespace vl
