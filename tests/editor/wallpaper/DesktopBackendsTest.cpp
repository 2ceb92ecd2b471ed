/*
 * Tests how a session's desktop name picks a wallpaper backend, and how the Xfce and Plasma
 * backends talk to their desktops without a real desktop. Each backend gets a RecordingBus over a
 * BusLog that the test keeps. The test scripts each reply by method name, then compares the calls
 * in the order they were made. Xfce is driven through property reads and writes on the
 * xfce4-desktop channel. Plasma is driven through one script sent to the shell, with the path
 * embedded as a string literal that is checked by parsing it back as JSON. Replies of "!" check
 * that reads fall back to empty results while Apply throws.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <memory>
#include <string>
#include <vector>

#include "RecordingBus.h"
#include "platform/desktop/DesktopWallpaper.h"
#include "platform/desktop/PlasmaWallpaper.h"
#include "platform/desktop/XfconfWallpaper.h"
#include "pool/Exceptions.h"

using vl::WallpaperDesktop;
using vl::WallpaperStyle;
using vl::test::BusLog;
using vl::test::RecordingBus;

namespace {

// Flattens the log to one "method parameters" string per call, in call order, so a whole exchange
// compares with a single EXPECT_EQ.
std::vector<std::string> Methods(const BusLog& log) {
  std::vector<std::string> methods;
  for (const vl::test::BusCall& call : log.Calls) methods.push_back(call.Method + " " + call.Parameters);
  return methods;
}

TEST(DesktopChoice, TheFirstKnownNameOfTheSessionDecides) {
  // Names are colon-separated and tried in order, and the first one the code knows wins. So
  // "XFCE:GNOME" is Xfce, while "ubuntu:GNOME" passes over the unknown "ubuntu". Matching ignores
  // case but takes whole names only, which is why "GNOME-Flashback" and "KDEX" get None; empty
  // names give None too.
  const std::pair<const char*, WallpaperDesktop> cases[] = {{"GNOME", WallpaperDesktop::Gnome},
                                                            {"ubuntu:GNOME", WallpaperDesktop::Gnome},
                                                            {"Budgie:GNOME", WallpaperDesktop::Gnome},
                                                            {"Unity", WallpaperDesktop::Gnome},
                                                            {"Pantheon", WallpaperDesktop::Gnome},
                                                            {"X-Cinnamon", WallpaperDesktop::Cinnamon},
                                                            {"Cinnamon", WallpaperDesktop::Cinnamon},
                                                            {"MATE", WallpaperDesktop::Mate},
                                                            {"XFCE", WallpaperDesktop::Xfce},
                                                            {"xfce", WallpaperDesktop::Xfce},
                                                            {"KDE", WallpaperDesktop::Plasma},
                                                            {"LXQt:KDE", WallpaperDesktop::Plasma},
                                                            {"XFCE:GNOME", WallpaperDesktop::Xfce},
                                                            {"GNOME-Flashback", WallpaperDesktop::None},
                                                            {"LXQt", WallpaperDesktop::None},
                                                            {"", WallpaperDesktop::None},
                                                            {":", WallpaperDesktop::None},
                                                            {"KDEX", WallpaperDesktop::None}};
  for (const auto& [desktop, expected] : cases)
    EXPECT_EQ(vl::WallpaperDesktopFor(desktop), expected) << '"' << desktop << '"';
}

TEST(DesktopChoice, BusDesktopsTalkOverTheBusGivenAndOthersRefuse) {
  BusLog xfce;
  // An empty typed dictionary: Xfconf answers but has no backdrops, so Apply must throw after its
  // one read and before any write.
  xfce.Answer = [](const std::string&) { return "(@a{sv} {},)"; };
  EXPECT_THROW(vl::DesktopWallpaperFor("XFCE", std::make_unique<RecordingBus>(xfce))
                   ->Apply("/tmp/a.bmp", WallpaperStyle::Centre),
               Exception);
  ASSERT_EQ(xfce.Calls.size(), 1u);
  EXPECT_EQ(xfce.Calls[0].Method, "org.xfce.Xfconf /org/xfce/Xfconf org.xfce.Xfconf.GetAllProperties");

  BusLog plasma;
  // Plasma sets the wallpaper with one script call and needs no reply, so the default "()" answer
  // is enough.
  vl::DesktopWallpaperFor("KDE", std::make_unique<RecordingBus>(plasma))
      ->Apply("/tmp/a.bmp", WallpaperStyle::Tile);
  ASSERT_EQ(plasma.Calls.size(), 1u);
  EXPECT_EQ(plasma.Calls[0].Method, "org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript");

  // An unknown desktop never touches the bus: Available is false and Apply throws the fixed
  // message.
  BusLog none;
  const std::unique_ptr<vl::IDesktopWallpaper> other =
      vl::DesktopWallpaperFor("LXQt", std::make_unique<RecordingBus>(none));
  EXPECT_FALSE(other->Available());
  try {
    other->Apply("/tmp/a.bmp", WallpaperStyle::Centre);
    ADD_FAILURE() << "an unknown desktop took the wallpaper";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Setting the wallpaper is not supported on this desktop");
  }
  EXPECT_TRUE(none.Calls.empty());
}

// Two monitors with two workspaces each, in no particular order, beside properties of other kinds.
constexpr const char* kXfceProperties =
    "({'/backdrop/screen0/monitorHDMI-1/workspace1/last-image': <'/usr/share/b.jpg'>,"
    " '/backdrop/screen0/monitorHDMI-1/workspace1/image-style': <2>,"
    " '/backdrop/screen0/monitorHDMI-1/workspace0/last-image': <'/usr/share/a.jpg'>,"
    " '/backdrop/screen0/monitorHDMI-1/workspace0/image-style': <5>,"
    " '/backdrop/screen0/monitorDP-1/workspace0/last-image': <'/home/u/sea.png'>,"
    " '/backdrop/screen0/monitorDP-1/workspace0/image-style': <2>,"
    " '/backdrop/screen0/monitorDP-1/workspace1/last-image': <'/usr/share/c.jpg'>,"
    " '/backdrop/screen0/monitorDP-1/workspace0/color-style': <0>,"
    " '/backdrop/screen0/monitorDP-1/last-image': <'/not/a/workspace.jpg'>,"
    " '/backdrop/single-workspace-mode': <true>},)";

TEST(XfconfWallpaper, EveryWorkspaceOfEveryMonitorGetsThePictureAndStyle) {
  BusLog log;
  // Only GetAllProperties returns the backdrops; every SetProperty gets an empty tuple.
  log.Answer = [](const std::string& name) { return name == "GetAllProperties" ? kXfceProperties : "()"; };
  vl::XfconfWallpaper desktop(std::make_unique<RecordingBus>(log));

  // A path with a space, an apostrophe and double quotes must reach Xfconf as one string value.
  // GLib prints it in double quotes with the inner ones escaped, as the file string below expects.
  desktop.Apply("/tmp/my pictures/it's \"1\".bmp", WallpaperStyle::Stretch);
  const std::string get = "org.xfce.Xfconf /org/xfce/Xfconf org.xfce.Xfconf.GetAllProperties ";
  const std::string set = "org.xfce.Xfconf /org/xfce/Xfconf org.xfce.Xfconf.SetProperty ('xfce4-desktop', ";
  const std::string file = "<\"/tmp/my pictures/it's \\\"1\\\".bmp\">)";
  // Writes come in property-name order, not reply order: monitorDP-1 before monitorHDMI-1,
  // workspace0 before workspace1, image-style before last-image. Backdrops are found by their
  // last-image names. So DP-1/workspace1, which has no image-style, still gets both writes, and
  // DP-1's last-image outside any workspace is skipped. Four backdrops times two writes, plus the
  // read, make nine calls; Stretch is written as <3>.
  const std::vector<std::string> expected = {
      get + "('xfce4-desktop', '/backdrop')",
      set + "'/backdrop/screen0/monitorDP-1/workspace0/image-style', <3>)",
      set + "'/backdrop/screen0/monitorDP-1/workspace0/last-image', " + file,
      set + "'/backdrop/screen0/monitorDP-1/workspace1/image-style', <3>)",
      set + "'/backdrop/screen0/monitorDP-1/workspace1/last-image', " + file,
      set + "'/backdrop/screen0/monitorHDMI-1/workspace0/image-style', <3>)",
      set + "'/backdrop/screen0/monitorHDMI-1/workspace0/last-image', " + file,
      set + "'/backdrop/screen0/monitorHDMI-1/workspace1/image-style', <3>)",
      set + "'/backdrop/screen0/monitorHDMI-1/workspace1/last-image', " + file};
  EXPECT_EQ(Methods(log), expected);

  // Tiled and centred have their own styles; no wallpaper draws none and keeps the files.
  const std::pair<WallpaperStyle, const char*> styles[] = {{WallpaperStyle::Tile, "<2>"},
                                                           {WallpaperStyle::Centre, "<1>"}};
  for (const auto& [style, value] : styles) {
    log.Calls.clear();
    desktop.Apply("/tmp/a.bmp", style);
    // Nine calls again; index 1 is the first write, the style of monitorDP-1/workspace0.
    ASSERT_EQ(log.Calls.size(), 9u);
    EXPECT_EQ(log.Calls[1].Parameters,
              std::string("('xfce4-desktop', '/backdrop/screen0/monitorDP-1/workspace0/image-style', ") +
                  value + ")");
  }
  log.Calls.clear();
  desktop.Apply("", WallpaperStyle::Tile);
  // An empty file writes only the four styles, each <0>, after the read: five calls, and no
  // last-image is changed.
  ASSERT_EQ(log.Calls.size(), 5u);
  for (std::size_t i = 1; i < log.Calls.size(); ++i) {
    EXPECT_TRUE(log.Calls[i].Parameters.ends_with("/image-style', <0>)")) << log.Calls[i].Parameters;
  }
}

TEST(XfconfWallpaper, TheFirstBackdropInNameOrderIsTheCurrentOne) {
  std::string properties = kXfceProperties;
  BusLog log;
  // Every method answers with the current text of properties, so reassigning it below changes what
  // the next read sees.
  log.Answer = [&properties](const std::string&) { return properties; };
  vl::XfconfWallpaper desktop(std::make_unique<RecordingBus>(log));
  // The first backdrop by name is monitorDP-1/workspace0, whose file is sea.png and whose style
  // <2> reads back as Tile.
  EXPECT_EQ(desktop.CurrentFile(), "/home/u/sea.png");
  EXPECT_EQ(desktop.CurrentStyle(), WallpaperStyle::Tile);

  // A backdrop that draws no picture has none, whatever file it keeps.
  properties =
      "({'/backdrop/screen0/monitor0/workspace0/last-image': <'/a.jpg'>,"
      " '/backdrop/screen0/monitor0/workspace0/image-style': <0>},)";
  EXPECT_EQ(desktop.CurrentFile(), "");
  properties =
      "({'/backdrop/screen0/monitor0/workspace0/last-image': <'/a.jpg'>,"
      " '/backdrop/screen0/monitor0/workspace0/image-style': <4>},)";
  // Style <4> reads back as Stretch, although Apply writes Stretch as <3>.
  EXPECT_EQ(desktop.CurrentFile(), "/a.jpg");
  EXPECT_EQ(desktop.CurrentStyle(), WallpaperStyle::Stretch);
}

TEST(XfconfWallpaper, ADesktopWithoutBackdropsOrThatRefusesSaysSo) {
  BusLog empty;
  empty.Answer = [](const std::string&) { return "(@a{sv} {},)"; };
  vl::XfconfWallpaper none(std::make_unique<RecordingBus>(empty));
  EXPECT_EQ(none.CurrentFile(), "");
  EXPECT_THROW(none.Apply("/tmp/a.bmp", WallpaperStyle::Centre), Exception);
  EXPECT_EQ(empty.Calls.size(), 2u);  // two reads, nothing set

  BusLog refusing;
  // Reads succeed but every SetProperty fails, and that failure must leave Apply as an Exception.
  refusing.Answer = [](const std::string& name) { return name == "SetProperty" ? "!" : kXfceProperties; };
  vl::XfconfWallpaper locked(std::make_unique<RecordingBus>(refusing));
  EXPECT_THROW(locked.Apply("/tmp/a.bmp", WallpaperStyle::Centre), Exception);

  BusLog absent;
  absent.Answer = [](const std::string&) { return "!"; };
  vl::XfconfWallpaper unreachable(std::make_unique<RecordingBus>(absent));
  // With every call failing, the reads give an empty file and Centre instead of throwing; only
  // Apply reports the failure.
  EXPECT_EQ(unreachable.CurrentFile(), "");
  EXPECT_EQ(unreachable.CurrentStyle(), WallpaperStyle::Centre);
  EXPECT_THROW(unreachable.Apply("/tmp/a.bmp", WallpaperStyle::Centre), Exception);

  // A name must be /backdrop/screen<digits>/monitor<name>/workspace<digits>/last-image exactly. A
  // screen without a number, a missing workspace, an extra part, a longer suffix or another root
  // all fail, while monitor names such as eDP-1 and multi-digit workspaces pass.
  const std::pair<const char*, bool> names[] = {
      {"/backdrop/screen0/monitor0/workspace0/last-image", true},
      {"/backdrop/screen1/monitoreDP-1/workspace12/last-image", true},
      {"/backdrop/screen0/monitor0/last-image", false},
      {"/backdrop/screen0/monitor0/workspace0/last-image/x", false},
      {"/backdrop/screen0/monitor0/workspace0/last-images", false},
      {"/backdrop/screen/monitor0/workspace0/last-image", false},
      {"/backdrop/screen0/monitor0/workspace0/image-style", false},
      {"/other/screen0/monitor0/workspace0/last-image", false}};
  for (const auto& [name, is] : names) EXPECT_EQ(vl::XfconfWallpaper::IsBackdropImage(name), is) << name;
}

// The literal read back as JSON, which is a subset of JavaScript's string literals.
std::string ParsedLiteral(const std::string& literal) {
  // The brackets make a one-element JSON array, so the literal is read as that element; a literal
  // that does not parse fails the isArray check.
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString("[" + literal + "]"));
  EXPECT_TRUE(document.isArray()) << literal;
  return document.array().at(0).toString().toStdString();
}

TEST(PlasmaWallpaper, ThePathIsAStringLiteralThatNothingInItCanEnd) {
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/a.bmp", R"("/tmp/a.bmp")"},
      {"", R"("")"},
      {"/tmp/say \"hi\"/a\\b.bmp", R"("/tmp/say \"hi\"/a\\b.bmp")"},
      {"/tmp/x'); evil(); ('.bmp", R"("/tmp/x'); evil(); ('.bmp")"},
      {"/tmp/two\nlines\r\t.bmp", R"("/tmp/two\u000Alines\u000D\u0009.bmp")"},
      {"/tmp/</script>.bmp", R"("/tmp/</script>.bmp")"},
      {"/tmp/\xC3\x86r\xC3\xB8\xE2\x80\xA8\xF0\x9F\x8C\x8A.bmp",
       R"("/tmp/\u00C6r\u00F8\u2028\uD83C\uDF0A.bmp")"}};
  for (const auto& [text, literal] : cases) {
    EXPECT_EQ(vl::JsStringLiteral(text), literal);
    // Parsing each literal back must give the original text, which shows that nothing was lost or
    // altered by escaping.
    EXPECT_EQ(ParsedLiteral(vl::JsStringLiteral(text)), text);
  }
  // 0xFF is not valid UTF-8, so the text cannot be escaped and the call throws.
  EXPECT_THROW(vl::JsStringLiteral("/tmp/\xFF.bmp"), Exception);
}

TEST(PlasmaWallpaper, OneFixedScriptSetsEveryDesktopWithThePathAsData) {
  // The path holds quotes, a backslash, a newline and text that would close a call if it were
  // pasted into the script raw.
  const std::string hostile = "/tmp/a \"b\" \\c\nd'); evil(); ('.bmp";
  BusLog log;
  vl::PlasmaWallpaper desktop(std::make_unique<RecordingBus>(log));
  const std::pair<WallpaperStyle, const char*> styles[] = {
      {WallpaperStyle::Centre, "6"}, {WallpaperStyle::Tile, "3"}, {WallpaperStyle::Stretch, "0"}};
  std::string body;
  for (const auto& [style, fillMode] : styles) {
    log.Calls.clear();
    desktop.Apply(hostile, style);
    ASSERT_EQ(log.Calls.size(), 1u);
    EXPECT_EQ(log.Calls[0].Method, "org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript");
    const std::string& script = log.Calls[0].Text;
    // The first line gives the path, the second the fill mode; the rest never changes.
    const std::string head =
        "var file = " + vl::JsStringLiteral(hostile) + ";\nvar fillMode = " + fillMode + ";\n";
    ASSERT_TRUE(script.starts_with(head)) << script;
    // "var file = " has 11 characters. The first ";\n" ends that line, because the newline inside
    // the path is escaped. The literal between the two must parse back to the path.
    EXPECT_EQ(ParsedLiteral(script.substr(11, script.find(";\n") - 11)), hostile);
    // The first pass keeps the rest of the script and later passes must match it, so neither the
    // path nor the style changes the fixed body.
    if (body.empty()) body = script.substr(head.size());
    EXPECT_EQ(script.substr(head.size()), body);
  }
  EXPECT_NE(body.find("d.writeConfig(\"Image\", url);"), std::string::npos);
  EXPECT_NE(body.find("d.writeConfig(\"FillMode\", fillMode);"), std::string::npos);

  log.Calls.clear();
  desktop.Apply("", WallpaperStyle::Tile);
  ASSERT_EQ(log.Calls.size(), 1u);
  // An empty path still sends the whole script, with an empty literal, instead of skipping the
  // call.
  EXPECT_EQ(log.Calls[0].Text, "var file = \"\";\nvar fillMode = 3;\n" + body);
}

TEST(PlasmaWallpaper, TheCurrentPictureIsWhatTheShellPrints) {
  std::string printed;
  BusLog log;
  log.Answer = [&printed](const std::string&) { return printed; };
  vl::PlasmaWallpaper desktop(std::make_unique<RecordingBus>(log));
  // The shell prints the picture's URL and the fill mode, each ending a line. The URL is
  // percent-decoded into a path, and fill mode 3 reads as Tile.
  printed = "('file:///home/u/Bilder/%C3%86r%C3%B8%20%231.jpg\\n3\\n',)";
  EXPECT_EQ(desktop.CurrentFile(), "/home/u/Bilder/\xC3\x86r\xC3\xB8 #1.jpg");
  EXPECT_EQ(desktop.CurrentStyle(), WallpaperStyle::Tile);
  ASSERT_FALSE(log.Calls.empty());
  // The read is the fixed kReadScript; nothing in it depends on the desktop's state.
  EXPECT_EQ(log.Calls[0].Text, vl::PlasmaWallpaper::kReadScript);

  // A plain path is taken as it is, and fill mode 6 reads as Centre.
  printed = "('/home/u/a.jpg\\n6\\n',)";
  EXPECT_EQ(desktop.CurrentFile(), "/home/u/a.jpg");
  EXPECT_EQ(desktop.CurrentStyle(), WallpaperStyle::Centre);
  printed = "('',)";  // a desktop that shows no picture prints nothing
  EXPECT_EQ(desktop.CurrentFile(), "");
  printed = "!";  // a shell that cannot be asked
  EXPECT_EQ(desktop.CurrentFile(), "");
  // A failed call gives an empty file and Stretch, where Xfce gives Centre.
  EXPECT_EQ(desktop.CurrentStyle(), WallpaperStyle::Stretch);
}

}  // namespace
