// Which platform the replayer asks Qt for, from what the desktop asked and what its plugin folder
// holds; and which plugin folder fits the Qt it runs on.
#include "replayer/QtPluginFolder.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

TEST(QtPluginFolderTest, APlatformTheFolderDoesNotHoldBecomesX11) {
  const std::vector<std::string> show{"xcb"};
  const std::vector<std::string> computer{"xcb", "offscreen", "wayland", "minimal"};
  const std::vector<std::string> none;
  struct Case {
    const char* asked;
    const std::vector<std::string>* held;
    const char* used;
  };
  const Case cases[] = {
      {"", &show, "xcb"},                        // Qt's own choice may be Wayland on a Wayland session
      {"xcb", &show, ""},                        // kept as asked
      {"XCB", &show, ""},                        // Qt's names are matched without regard to case
      {"wayland", &show, "xcb"},                 //
      {"offscreen", &show, "xcb"},               //
      {"offscreen:size=800x600", &show, "xcb"},  //
      {"wayland;xcb", &show, ""},                // Qt tries them in turn and finds X11
      {"wayland-egl;eglfs", &show, "xcb"},       //
      {"xcb:nograb", &show, ""},                 //
      {"", &computer, ""},                       // Qt's own choice is there
      {"offscreen", &computer, ""},              // the program folder's tests
      {"offscreen:configfile=/tmp/s.json", &computer, ""},
      {"vnc", &computer, "xcb"},
      {"wayland", &none, ""},  // nothing better to offer
  };
  for (const Case& c : cases) EXPECT_EQ(vl::PlatformToUse(c.asked, *c.held), c.used) << '"' << c.asked << '"';
}

TEST(QtPluginFolderTest, TheShowsOwnQtTakesItsPluginsFromBesideItAndNoOtherFromThere) {
  const fs::path show = vl::test::MakeTempDir("show");
  fs::create_directories(show / "StartLibs" / "plugins");
  const std::string installed = "/usr/lib/x86_64-linux-gnu/qt6/plugins";
  const std::string carried = fs::canonical(show / "StartLibs").string() + "/plugins";

  EXPECT_EQ(vl::FittingPluginFolder(show.string(), (show / "StartLibs").string(), installed), carried);
  EXPECT_EQ(vl::FittingPluginFolder(show.string(), (show / "StartLibs" / ".").string(), installed), carried);
  // Run on the computer's Qt (a show whose library folder lacks it), the computer's plugins fit.
  EXPECT_EQ(vl::FittingPluginFolder(show.string(), "/usr/lib/x86_64-linux-gnu", installed), installed);
  EXPECT_EQ(vl::FittingPluginFolder((show / "elsewhere").string(), (show / "StartLibs").string(), installed),
            installed);
}

}  // namespace
