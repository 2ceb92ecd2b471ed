#pragma once
// The wallpaper of KDE Plasma, set through the shell's scripting call over the session bus
// (org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript). The script is fixed text;
// the picture's path reaches it only as a string literal that no byte of the path can end.

#include <memory>
#include <string>

#include "platform/desktop/DesktopBus.h"
#include "platform/desktop/DesktopWallpaper.h"

namespace vl {

class PlasmaWallpaper : public IDesktopWallpaper {
 public:
  static constexpr BusMethod kEvaluateScript{"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell",
                                             "evaluateScript"};

  explicit PlasmaWallpaper(std::unique_ptr<IDesktopBus> bus) : bus_(std::move(bus)) {}

  bool Available() const override { return true; }
  // The picture of the first desktop; none when the shell cannot be asked or shows no picture.
  std::string CurrentFile() const override;
  WallpaperStyle CurrentStyle() const override;
  // Every desktop shows the picture; without a file every desktop shows its plain colour. Raises
  // Exception when the shell refuses the script.
  void Apply(const std::string& file, WallpaperStyle style) override;

  // The script that sets the wallpaper of every desktop to the file (an absolute path, UTF-8; empty
  // for none) with the style.
  static std::string ApplyScript(const std::string& file, WallpaperStyle style);
  // The script that prints the first desktop's picture and fill mode, a line each.
  static const char* const kReadScript;

 private:
  std::string Read(int line) const;

  std::unique_ptr<IDesktopBus> bus_;
};

// The text as a JavaScript string literal in double quotes, in plain ASCII: quotes, backslashes and
// every character outside printable ASCII are escaped, so nothing in the text can end the literal
// or the line. The text is UTF-8.
std::string JsStringLiteral(const std::string& utf8);

}  // namespace vl
