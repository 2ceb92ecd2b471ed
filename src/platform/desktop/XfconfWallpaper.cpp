/*
 * Sets the Xfce wallpaper through xfconf over the session bus, on every backdrop the desktop has
 * recorded. Backdrops fetches all properties under "/backdrop" in one call and pairs each
 * workspace folder's "last-image" with its "image-style", ordering the folders by name. The reads
 * use the first folder and treat any failure as no picture, while Apply lets failures raise. Apply
 * writes the style and then the image of each folder in turn.
 */
#include "platform/desktop/XfconfWallpaper.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "pool/Exceptions.h"

namespace vl {

namespace {

// xfdesktop's image styles.
constexpr int kStyleNone = 0;
constexpr int kStyleCentred = 1;
constexpr int kStyleTiled = 2;
constexpr int kStyleStretched = 3;

constexpr const char* kImageKey = "last-image";
constexpr const char* kStyleKey = "image-style";

// Centre, and any value not listed, gives centred.
int XfceStyle(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Tile:
      return kStyleTiled;
    case WallpaperStyle::Stretch:
      return kStyleStretched;
    case WallpaperStyle::Centre:
      break;
  }
  return kStyleCentred;
}

// A path segment of the given prefix followed by at least one character, up to the next "/".
bool Segment(const std::string& text, std::size_t& at, const std::string& prefix) {
  // compare also fails when the text ends before at plus the prefix's length.
  if (text.compare(at, prefix.size(), prefix) != 0) return false;
  const std::size_t end = text.find('/', at + prefix.size());
  // Rejects a segment with nothing after the prefix, or with no following "/": "screen/" and a
  // final "screen0" both fail.
  if (end == std::string::npos || end == at + prefix.size()) return false;
  at = end + 1;
  return true;
}

}  // namespace

// Example: "/backdrop/screen0/monitorHDMI-1/workspace0/last-image" passes; a name ending in
// "last-image-x" or carrying one more segment fails, because what follows the workspace must be
// exactly "last-image".
bool XfconfWallpaper::IsBackdropImage(const std::string& property) {
  std::size_t at = 0;
  if (property.compare(0, 10, "/backdrop/") != 0) return false;
  at = 10;
  return Segment(property, at, "screen") && Segment(property, at, "monitor") &&
         Segment(property, at, "workspace") && property.compare(at, std::string::npos, kImageKey) == 0;
}

std::vector<XfconfWallpaper::Backdrop> XfconfWallpaper::Backdrops() const {
  const VariantPtr reply = bus_->Call(kGetAllProperties, g_variant_new("(ss)", kChannel, "/backdrop"));
  if (!g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(a{sv})")))
    throw Exception("xfconf answered with values of an unexpected kind.");
  std::map<std::string, Backdrop> byFolder;  // in name order
  std::map<std::string, int> styles;
  GVariantIter* properties = nullptr;
  g_variant_get(reply.get(), "(a{sv})", &properties);
  const char* name = nullptr;
  GVariant* value = nullptr;
  // g_variant_iter_loop frees the previous value on each step, and name is borrowed from the
  // reply.
  while (g_variant_iter_loop(properties, "{&sv}", &name, &value)) {
    const std::string property = name;
    if (IsBackdropImage(property)) {
      const std::string folder =
          property.substr(0, property.size() - std::char_traits<char>::length(kImageKey));
      byFolder[folder].Folder = folder;
      // A value that is not a string still records the folder, leaving its Image as it was.
      if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        byFolder[folder].Image = g_variant_get_string(value, nullptr);
    } else if (property.ends_with(std::string("/") + kStyleKey) &&
               g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) {
      // Styles are keyed by the same folder string and matched after the loop, because properties
      // arrive in no fixed order.
      styles[property.substr(0, property.size() - std::char_traits<char>::length(kStyleKey))] =
          g_variant_get_int32(value);
    }
  }
  g_variant_iter_free(properties);
  std::vector<Backdrop> backdrops;
  // std::map iterates in name order, so ".../workspace0/" comes before ".../workspace1/", and the
  // reads use the first.
  for (auto& [folder, backdrop] : byFolder) {
    if (const auto style = styles.find(folder); style != styles.end()) backdrop.Style = style->second;
    backdrops.push_back(std::move(backdrop));
  }
  return backdrops;
}

std::vector<XfconfWallpaper::Backdrop> XfconfWallpaper::KnownBackdrops() const {
  try {
    return Backdrops();
  } catch (const Exception&) {
    // A desktop that cannot be asked shows no known picture; setting one will say why.
    return {};
  }
}

std::string XfconfWallpaper::CurrentFile() const {
  const std::vector<Backdrop> backdrops = KnownBackdrops();
  // Style none means the backdrop draws no picture even though it keeps its file.
  if (backdrops.empty() || backdrops.front().Style == kStyleNone) return {};
  return backdrops.front().Image;
}

WallpaperStyle XfconfWallpaper::CurrentStyle() const {
  const std::vector<Backdrop> backdrops = KnownBackdrops();
  // No backdrops reads as centred; styles of 3 and above are all taken as filling the screen.
  const int style = backdrops.empty() ? kStyleCentred : backdrops.front().Style;
  if (style == kStyleTiled) return WallpaperStyle::Tile;
  // Stretched, scaled and zoomed all fill the screen.
  if (style >= kStyleStretched) return WallpaperStyle::Stretch;
  return WallpaperStyle::Centre;
}

void XfconfWallpaper::Apply(const std::string& file, WallpaperStyle style) {
  std::string path;
  if (!file.empty()) {
    std::error_code error;
    path = std::filesystem::absolute(file, error).string();
    RequireUtf8(path, "the picture");
  }
  // Calls Backdrops, not KnownBackdrops, so a bus failure or a reply of the wrong shape raises
  // here.
  const std::vector<Backdrop> backdrops = Backdrops();
  if (backdrops.empty()) throw Exception("The Xfce desktop has no backdrop whose picture could be set.");
  for (const Backdrop& backdrop : backdrops) {
    // The style first, so that the desktop draws the new picture in its new style at once. Without a
    // picture the backdrop draws none, and keeps its file for later.
    const std::string styleKey = backdrop.Folder + kStyleKey;
    // The nested g_variant_new values are floating and taken over by the tuple, which Call in turn
    // takes over.
    bus_->Call(kSetProperty,
               g_variant_new("(ssv)", kChannel, styleKey.c_str(),
                             g_variant_new_int32(file.empty() ? kStyleNone : XfceStyle(style))));
    // Without a file only the style changes (to none), so the stored image stays for later.
    if (file.empty()) continue;
    const std::string imageKey = backdrop.Folder + kImageKey;
    bus_->Call(kSetProperty,
               g_variant_new("(ssv)", kChannel, imageKey.c_str(), g_variant_new_string(path.c_str())));
  }
}

}  // namespace vl
