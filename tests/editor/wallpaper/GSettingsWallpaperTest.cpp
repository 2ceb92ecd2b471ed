/*
 * Tests the GSettings backend used by GNOME-style desktops, Cinnamon and MATE, against GIO's
 * in-memory settings. Each test writes through the backend, reads back through it, and then reads
 * the raw keys with Raw to check how file and style are stored in each schema. Tests skip when the
 * schema they need is not installed.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/desktop/DesktopBus.h"
#include "platform/desktop/GSettingsWallpaper.h"
#include "pool/Exceptions.h"

namespace {

// GSettings in memory, and the background schemas of the desktops that may not be installed here
// (made at build time from our copies of their keys), before GIO reads either.
const bool kIsolatedSettings = [] {
  setenv("GSETTINGS_BACKEND", "memory", 1);
#ifdef VL_TEST_SCHEMA_DIR
  // Only when the build supplies a schema folder; otherwise the installed schemas are used.
  setenv("GSETTINGS_SCHEMA_DIR", VL_TEST_SCHEMA_DIR, 1);
#endif
  // The flag's initialiser runs during static initialisation, before main, so both variables are
  // set before any GIO call.
  return true;
}();

// Reads one string key straight from GSettings, bypassing the backend. It is only reached after
// Open or Available has confirmed the schema, since g_settings_new aborts on a missing schema.
std::string Raw(const char* key, const char* schema = vl::GSettingsWallpaper::kSchema) {
  GSettings* settings = g_settings_new(schema);
  gchar* value = g_settings_get_string(settings, key);
  // The copy is taken before g_free releases GLib's string.
  std::string result = value;
  g_free(value);
  g_object_unref(settings);
  return result;
}

TEST(GSettingsWallpaper, FileAndStyleRoundTripThroughTheSettings) {
  // Each test runs in its own process, so the memory backend is in place before GIO starts.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  std::unique_ptr<vl::GSettingsWallpaper> desktop = vl::GSettingsWallpaper::Open();
  // Open gives null when the GNOME background schema is missing.
  if (!desktop) GTEST_SKIP() << "the schema org.gnome.desktop.background is not installed";

  const std::string file = "/tmp/holiday pictures/Ærø #1.bmp";
  const std::pair<vl::WallpaperStyle, const char*> styles[] = {{vl::WallpaperStyle::Tile, "wallpaper"},
                                                               {vl::WallpaperStyle::Stretch, "stretched"},
                                                               {vl::WallpaperStyle::Centre, "centered"}};
  // Each style maps to a picture-options value: Tile to wallpaper, Stretch to stretched, Centre to
  // centered.
  for (const auto& [style, options] : styles) {
    desktop->Apply(file, style);
    EXPECT_EQ(desktop->CurrentFile(), file);
    EXPECT_EQ(desktop->CurrentStyle(), style);
    EXPECT_EQ(Raw("picture-options"), options);
  }
  // The file is stored as a file URI, with spaces, # and non-ASCII bytes percent-encoded; the dark
  // variant gets the same URI.
  EXPECT_EQ(Raw("picture-uri"), "file:///tmp/holiday%20pictures/%C3%86r%C3%B8%20%231.bmp");
  EXPECT_EQ(Raw("picture-uri-dark"), Raw("picture-uri"));

  // An empty file clears the URI and sets options to none, whatever style was asked for.
  desktop->Apply("", vl::WallpaperStyle::Tile);
  EXPECT_EQ(desktop->CurrentFile(), "");
  EXPECT_EQ(Raw("picture-uri"), "");
  EXPECT_EQ(Raw("picture-options"), "none");
}

TEST(GSettingsWallpaper, CinnamonAndMateKeepThePictureInTheirOwnSchemas) {
  // Confirms the initialiser ran, so the memory backend and schema folder are in place.
  ASSERT_TRUE(kIsolatedSettings);
  const std::string file = "/tmp/holiday pictures/Ærø #1.bmp";
  struct Case {
    const char* desktop;
    vl::GSettingsWallpaperKeys keys;
    std::string stored;  // the file as the key holds it
  };
  // Cinnamon stores a percent-encoded URI and MATE the plain path, each under its own schema's
  // file key; both use the same picture-options values.
  const Case cases[] = {{"X-Cinnamon", vl::GSettingsWallpaper::kCinnamon,
                         "file:///tmp/holiday%20pictures/%C3%86r%C3%B8%20%231.bmp"},
                        {"MATE", vl::GSettingsWallpaper::kMate, file}};
  for (const Case& c : cases) {
    // GSettings desktops need no bus, so null is passed.
    std::unique_ptr<vl::IDesktopWallpaper> desktop = vl::DesktopWallpaperFor(c.desktop, nullptr);
    if (!desktop->Available()) GTEST_SKIP() << "the schema " << c.keys.Schema << " is not installed";
    desktop->Apply(file, vl::WallpaperStyle::Tile);
    EXPECT_EQ(desktop->CurrentFile(), file) << c.desktop;
    EXPECT_EQ(desktop->CurrentStyle(), vl::WallpaperStyle::Tile) << c.desktop;
    EXPECT_EQ(Raw(c.keys.FileKey, c.keys.Schema), c.stored);
    EXPECT_EQ(Raw("picture-options", c.keys.Schema), "wallpaper");
    desktop->Apply(file, vl::WallpaperStyle::Stretch);
    EXPECT_EQ(Raw("picture-options", c.keys.Schema), "stretched");
    // Centre is asked for, but an empty file still writes none.
    desktop->Apply("", vl::WallpaperStyle::Centre);
    EXPECT_EQ(desktop->CurrentFile(), "") << c.desktop;
    EXPECT_EQ(Raw(c.keys.FileKey, c.keys.Schema), "");
    EXPECT_EQ(Raw("picture-options", c.keys.Schema), "none");
  }
}

}  // namespace

namespace {

TEST(DesktopWallpaper, OnlyDesktopsThatReadTheGnomeBackgroundAreSetThroughIt) {
  // Only names that read GNOME's background schema qualify, in any letter case. Cinnamon and MATE
  // keep their own schemas, and GNOME-Flashback is not matched as a prefix of GNOME.
  const std::pair<const char*, bool> cases[] = {{"GNOME", true},
                                                {"ubuntu:GNOME", true},
                                                {"gnome", true},
                                                {"Budgie:GNOME", true},
                                                {"Unity", true},
                                                {"Pantheon", true},
                                                {"KDE", false},
                                                {"XFCE", false},
                                                {"X-Cinnamon", false},
                                                {"MATE", false},
                                                {"GNOME-Flashback", false},
                                                {"", false}};
  for (const auto& [desktop, uses] : cases)
    EXPECT_EQ(vl::DesktopUsesGnomeBackground(desktop), uses) << desktop;

  // With the session naming only LXQt, the system choice is the unsupported backend, which refuses
  // with the fixed message.
  setenv("XDG_CURRENT_DESKTOP", "LXQt", 1);
  const std::unique_ptr<vl::IDesktopWallpaper> system = vl::SystemDesktopWallpaper();
  EXPECT_FALSE(system->Available());
  try {
    system->Apply("/tmp/a.bmp", vl::WallpaperStyle::Centre);
    ADD_FAILURE() << "an unsupported desktop took the wallpaper";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Setting the wallpaper is not supported on this desktop");
  }
}

}  // namespace
