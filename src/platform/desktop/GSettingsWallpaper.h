#pragma once
// The wallpaper of desktops that keep it in GSettings under org.gnome.desktop.background:
// "picture-uri" (and "picture-uri-dark" where the schema has it) hold the file as a URI,
// "picture-options" the style. The values are set through the API, never through a command line.

#include <memory>

#include "platform/desktop/DesktopWallpaper.h"

typedef struct _GSettings GSettings;

namespace vl {

class GSettingsWallpaper : public IDesktopWallpaper {
 public:
  static constexpr const char* kSchema = "org.gnome.desktop.background";

  // Null when the schema is not installed (creating settings for a missing schema would abort the
  // program, so it is looked up first).
  static std::unique_ptr<GSettingsWallpaper> Open();
  ~GSettingsWallpaper() override;

  bool Available() const override { return true; }
  std::string CurrentFile() const override;
  WallpaperStyle CurrentStyle() const override;
  void Apply(const std::string& file, WallpaperStyle style) override;

 private:
  GSettingsWallpaper(GSettings* settings, bool hasDark) : settings_(settings), hasDark_(hasDark) {}

  GSettings* settings_;
  bool hasDark_;
};

}  // namespace vl
