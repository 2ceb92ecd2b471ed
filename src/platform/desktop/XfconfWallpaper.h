#pragma once
// The wallpaper of the Xfce desktop, kept by xfconf in the channel "xfce4-desktop": every
// /backdrop/screen*/monitor*/workspace*/ folder holds "last-image" (the file) and "image-style"
// (how it is drawn). The tool sets all of them, so every monitor and workspace shows the picture.
// Talks to xfconf's daemon over the session bus (org.xfce.Xfconf).

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DesktopBus.h"
#include "platform/desktop/DesktopWallpaper.h"

namespace vl {

class XfconfWallpaper : public IDesktopWallpaper {
 public:
  static constexpr BusMethod kGetAllProperties{"org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf",
                                               "GetAllProperties"};
  static constexpr BusMethod kSetProperty{"org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf",
                                          "SetProperty"};
  static constexpr const char* kChannel = "xfce4-desktop";

  explicit XfconfWallpaper(std::unique_ptr<IDesktopBus> bus) : bus_(std::move(bus)) {}

  bool Available() const override { return true; }
  // The file of the first backdrop in name order; none when that backdrop draws no picture or xfconf
  // cannot be asked.
  std::string CurrentFile() const override;
  WallpaperStyle CurrentStyle() const override;
  // Raises Exception when the desktop has no backdrop yet or xfconf refuses.
  void Apply(const std::string& file, WallpaperStyle style) override;

  // Whether the property names a backdrop's picture: /backdrop/screen*/monitor*/workspace*/last-image.
  static bool IsBackdropImage(const std::string& property);

 private:
  struct Backdrop {
    std::string Folder;  // the property folder, ending in "/"
    std::string Image;
    int Style = -1;  // -1: not set
  };
  std::vector<Backdrop> Backdrops() const;
  std::vector<Backdrop> KnownBackdrops() const;

  std::unique_ptr<IDesktopBus> bus_;
};

}  // namespace vl
