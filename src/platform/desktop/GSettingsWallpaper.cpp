/*
 * Reads and writes the wallpaper through a GSettings object for one desktop's schema, chosen by a
 * GSettingsWallpaperKeys. Open checks that the schema and its keys exist before creating settings
 * and returns null otherwise; the object then owns that settings reference until it is destroyed.
 * The picture is stored as a URI or as a plain path depending on FileIsUri, and "picture-options"
 * holds the style, with "none" meaning no picture.
 */
#include "platform/desktop/GSettingsWallpaper.h"

#include <gio/gio.h>

#include <filesystem>
#include <string>

#include "platform/desktop/DesktopBus.h"
#include "pool/Exceptions.h"

namespace vl {

namespace {

// Centre, and any value not listed, gives "centered".
const char* OptionsFor(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Tile:
      return "wallpaper";
    case WallpaperStyle::Stretch:
      return "stretched";
    case WallpaperStyle::Centre:
      break;
  }
  return "centered";
}

std::string TakeString(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

}  // namespace

std::unique_ptr<GSettingsWallpaper> GSettingsWallpaper::Open(const GSettingsWallpaperKeys& keys) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return nullptr;
  // TRUE also searches parent sources, so schemas installed system-wide are found.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, keys.Schema, TRUE);
  if (schema == nullptr) return nullptr;
  const bool usable =
      g_settings_schema_has_key(schema, keys.FileKey) && g_settings_schema_has_key(schema, "picture-options");
  // Only URI schemas may carry the dark-mode key; Apply then gives it the same value as the file
  // key.
  const bool hasDark = keys.FileIsUri && g_settings_schema_has_key(schema, "picture-uri-dark");
  GSettings* settings = usable ? g_settings_new_full(schema, nullptr, nullptr) : nullptr;
  g_settings_schema_unref(schema);
  if (settings == nullptr) return nullptr;
  return std::unique_ptr<GSettingsWallpaper>(new GSettingsWallpaper(settings, keys, hasDark));
}

GSettingsWallpaper::~GSettingsWallpaper() {
  g_object_unref(settings_);
}

std::string GSettingsWallpaper::CurrentFile() const {
  // "none" means no picture is shown, whatever the file key still holds.
  if (TakeString(g_settings_get_string(settings_, "picture-options")) == "none") return {};
  const std::string uri = TakeString(g_settings_get_string(settings_, keys_.FileKey));
  // A plain-path schema's value is returned unchanged. g_filename_from_uri returns null for
  // non-file URIs, which TakeString turns into "".
  if (uri.empty() || !keys_.FileIsUri) return uri;
  // Only local files can be shown and copied; other URIs count as no file.
  return TakeString(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
}

WallpaperStyle GSettingsWallpaper::CurrentStyle() const {
  const std::string options = TakeString(g_settings_get_string(settings_, "picture-options"));
  if (options == "wallpaper") return WallpaperStyle::Tile;
  // GNOME's filling options all map to Stretch; "centered", "none" and unknown values give Centre.
  if (options == "stretched" || options == "scaled" || options == "zoom" || options == "spanned")
    return WallpaperStyle::Stretch;
  return WallpaperStyle::Centre;
}

void GSettingsWallpaper::Apply(const std::string& file, WallpaperStyle style) {
  // The value of the file key: a URI, or the plain absolute path where the schema keeps one.
  std::string value;
  if (!file.empty()) {
    std::error_code error;
    // A relative name is resolved against the process's current directory.
    const std::string absolute = std::filesystem::absolute(file, error).string();
    if (keys_.FileIsUri) {
      GError* failure = nullptr;
      value = TakeString(g_filename_to_uri(absolute.c_str(), nullptr, &failure));
      if (failure != nullptr) {
        const std::string reason = failure->message;
        g_error_free(failure);
        throw Exception("Could not set the wallpaper to \"" + file + "\": " + reason);
      }
    } else {
      RequireUtf8(absolute, "the picture");
      value = absolute;
    }
  }
  // The keys change together, so the desktop never shows a new picture with an old style.
  g_settings_delay(settings_);
  bool written = g_settings_set_string(settings_, keys_.FileKey, value.c_str());
  // Each set runs before && combines its result, so one refused key does not skip the others; any
  // refusal reverts them all.
  if (hasDark_) written = g_settings_set_string(settings_, "picture-uri-dark", value.c_str()) && written;
  written = g_settings_set_string(settings_, "picture-options", file.empty() ? "none" : OptionsFor(style)) &&
            written;
  if (!written) {
    g_settings_revert(settings_);
    throw Exception("The desktop does not let the wallpaper be changed.");
  }
  g_settings_apply(settings_);
  // Flushes the pending writes to the settings backend before returning.
  g_settings_sync();
}

}  // namespace vl
