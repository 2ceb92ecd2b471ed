/*
 * Drives KDE Plasma's wallpaper by sending JavaScript to the shell's evaluateScript bus method.
 * Apply makes the path absolute, puts it and a fill mode as literals ahead of fixed script text,
 * and sends the result. Reading runs kReadScript, which prints the image and the fill mode on two
 * lines, and Read picks out one line; any failure there reads as no picture. JsStringLiteral
 * escapes text into plain ASCII so a path cannot end its literal.
 */
#include "platform/desktop/PlasmaWallpaper.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "pool/Exceptions.h"

namespace vl {

namespace {

// Plasma's fill modes (those of a picture item).
constexpr int kFillStretch = 0;
constexpr int kFillTile = 3;
constexpr int kFillTileVertically = 4;
constexpr int kFillTileHorizontally = 5;
constexpr int kFillPad = 6;

// Centre, and any value not listed, maps to pad mode.
int FillMode(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Tile:
      return kFillTile;
    case WallpaperStyle::Stretch:
      return kFillStretch;
    case WallpaperStyle::Centre:
      break;
  }
  return kFillPad;
}

// Runs after the lines that give `file` and `fillMode`. The file becomes a file URL here, each
// path segment escaped, so that "#", "?" and "%" in a name stay part of the name.
constexpr const char* kApplyBody = R"(var url = "file://" + file.split("/").map(encodeURIComponent).join("/");
var all = desktops();
for (var i = 0; i < all.length; i++) {
  var d = all[i];
  if (file === "") {
    d.wallpaperPlugin = "org.kde.color";
    continue;
  }
  d.wallpaperPlugin = "org.kde.image";
  d.currentConfigGroup = ["Wallpaper", "org.kde.image", "General"];
  d.writeConfig("Image", url);
  d.writeConfig("FillMode", fillMode);
}
)";

std::string Hex4(unsigned unit) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04X", unit & 0xFFFFu);
  return text;
}

}  // namespace

// Prints nothing unless the first desktop uses the image plugin, so Read then finds empty output.
const char* const PlasmaWallpaper::kReadScript = R"(var d = desktops()[0];
if (d && d.wallpaperPlugin === "org.kde.image") {
  d.currentConfigGroup = ["Wallpaper", "org.kde.image", "General"];
  print(d.readConfig("Image") + "\n" + d.readConfig("FillMode"));
}
)";

std::string JsStringLiteral(const std::string& utf8) {
  RequireUtf8(utf8, "the text");
  std::string literal = "\"";
  const char* at = utf8.c_str();
  const char* end = at + utf8.size();
  while (at < end) {
    // Decodes one code point; the RequireUtf8 check above ensures each step covers a whole
    // character.
    const gunichar c = g_utf8_get_char(at);
    at = g_utf8_next_char(at);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      literal += static_cast<char>(c);
    } else if (c < 0x10000) {
      literal += Hex4(c);
    } else {
      // A surrogate pair, as JavaScript strings hold UTF-16.
      const gunichar v = c - 0x10000;
      // Example: U+1F600 gives v = 0xF600, a high unit of 0xD83D and a low unit of 0xDE00.
      literal += Hex4(0xD800 + (v >> 10));
      literal += Hex4(0xDC00 + (v & 0x3FF));
    }
  }
  return literal + "\"";
}

// Example: "/p/a.png" with Tile gives "var file = \"/p/a.png\";\nvar fillMode = 3;\n" followed by
// the body.
std::string PlasmaWallpaper::ApplyScript(const std::string& file, WallpaperStyle style) {
  return "var file = " + JsStringLiteral(file) + ";\nvar fillMode = " + std::to_string(FillMode(style)) +
         ";\n" + kApplyBody;
}

void PlasmaWallpaper::Apply(const std::string& file, WallpaperStyle style) {
  std::string path;
  if (!file.empty()) {
    std::error_code error;
    path = std::filesystem::absolute(file, error).string();
    RequireUtf8(path, "the picture");
  }
  // The reply is not examined; a refusal arrives as an Exception from Call. An empty path makes
  // the script switch every desktop to the colour plugin.
  bus_->Call(kEvaluateScript, g_variant_new("(s)", ApplyScript(path, style).c_str()));
}

std::string PlasmaWallpaper::Read(int line) const {
  std::string output;
  try {
    const VariantPtr reply = bus_->Call(kEvaluateScript, g_variant_new("(s)", kReadScript));
    // A reply of any other shape reads as empty output.
    if (!g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(s)"))) return {};
    const char* text = nullptr;
    g_variant_get(reply.get(), "(&s)", &text);
    output = text;
  } catch (const Exception&) {
    // A shell that cannot be asked shows no known picture.
    return {};
  }
  std::size_t start = 0;
  for (int i = 0; i < line; ++i) {
    start = output.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  // When no newline follows, npos minus start exceeds the remaining length, so substr takes the
  // rest of the text.
  return output.substr(start, output.find('\n', start) - start);
}

std::string PlasmaWallpaper::CurrentFile() const {
  const std::string image = Read(0);
  // g_filename_from_uri undoes percent escapes such as those the apply script writes; a URL it
  // rejects yields "".
  if (image.starts_with("file://")) {
    gchar* file = g_filename_from_uri(image.c_str(), nullptr, nullptr);
    std::string result = file != nullptr ? file : "";
    g_free(file);
    return result;
  }
  return image.starts_with("/") ? image : std::string();
}

WallpaperStyle PlasmaWallpaper::CurrentStyle() const {
  const std::string text = Read(1);
  int mode = -1;
  // Empty or non-numeric text leaves mode at -1, which falls through to Stretch.
  std::from_chars(text.data(), text.data() + text.size(), mode);
  if (mode == kFillTile || mode == kFillTileVertically || mode == kFillTileHorizontally)
    return WallpaperStyle::Tile;
  if (mode == kFillPad) return WallpaperStyle::Centre;
  // Plasma fills the screen by default.
  return WallpaperStyle::Stretch;
}

}  // namespace vl
