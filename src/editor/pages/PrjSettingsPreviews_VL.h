#pragma once
// The pictures of the project settings dialog, drawn without any widget: the auto-text sample over
// the tiled side picture, the logo and its mask as read from their files, and the logo stamped on a
// canvas of the sample picture exactly as publishing stamps it.

#include <optional>
#include <string>

#include "editor/pages/PrjSettingsTable_VL.h"
#include "platform/Bitmap32.h"

namespace vl::pages {

// The sample text of the auto-text preview.
inline constexpr const char* kAutoTextSampleText = "Plant a tree!";
// The preview panels' client sizes.
inline constexpr int kAutoTextPanelWidth = 305;
inline constexpr int kAutoTextPanelHeight = 169;
inline constexpr int kLogoPanelWidth = 273;
inline constexpr int kLogoPanelHeight = 169;

// The side picture tiled from the top-left over whole tiles covering the panel's width and at most
// 160 pixels of its height.
Bitmap32 AutoTextBackground(const Bitmap32& side, int panelWidth, int panelHeight);

// The sample text drawn as an automatic caption over the background. The picture is as large as the
// background and at least half as large again as the laid-out text, so a large font still shows.
Bitmap32 RenderAutoTextPreview(const Bitmap32& background, const TAutoTextSample& sample);

// A logo or mask picture as the previews and publishing use it: only a custom logo with a file name
// has one. A file that cannot be read gives no picture and the reason.
struct TLogoPicture {
  std::optional<Bitmap32> Picture;
  std::string Error;
};
TLogoPicture LoadLogoPicture(bool useCustomLogo, const std::string& fileName);

// The logo stamped on a canvas tiled with the sample picture. The canvas holds the logo twice over
// inside its margins, and is never smaller than the sample or the preview panel, so every place
// shows.
Bitmap32 RenderLogoPreview(const Bitmap32& sample, const Bitmap32& logo, const Bitmap32* mask,
                           const TLogoPlacement& placement);

// Which of the logo panel's buttons can be used.
struct TLogoButtons {
  bool ImageView = false;
  bool ImageClear = false;
  bool MaskView = false;
  bool MaskClear = false;
  bool operator==(const TLogoButtons&) const = default;
};
// imageFailed: a logo file is named but could not be read (clearing it must stay possible).
TLogoButtons LogoButtonStates(bool hasImage, bool imageFailed, bool hasMask, bool maskFailed,
                              bool useCustomLogo);

}  // namespace vl::pages
