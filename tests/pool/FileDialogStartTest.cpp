/*
 * Tests how the folder a file dialog opens in is chosen. FileDialogStartFolder tries the asked-for
 * place, then the project file's folder, then the browsed folder, then the home folder, and passes
 * over any place that no longer exists. NearestExistingFolder climbs from a missing folder to its
 * closest existing parent. FileDialogStart gets its project file and browsed folder from a
 * callback set with SetFileDialogPlaces, called anew on each request.
 */
#include "pool/FileDialogStart.h"

#include <QDir>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

TEST(FileDialogStartTest, StartsBesideWhatThePersonWorksOnNeverInTheProcesssFolder) {
  const fs::path root = vl::test::MakeTempDir("dialogstart");
  const std::string field = (root / "pictures").string(), project = (root / "shows").string(),
                    browsed = (root / "camera").string(), gone = (root / "gone").string();
  for (const std::string& folder : {field, project, browsed}) fs::create_directories(folder);
  const std::string home = QDir::homePath().toStdString();
  // The project file itself is never created; only its folder exists, and that folder is what the
  // cases expect.
  const std::string projectFile = project + "/Holiday.VLP";
  const struct {
    const char* what;
    std::string asked, projectFile, browsed, expected;
  } cases[] = {
      {"the folder of the file a field names", field, projectFile, browsed, field},
      {"a saved project's folder", "", projectFile, browsed, project},
      {"a field's file that moved away: the project's folder", gone, projectFile, browsed, project},
      {"a project never saved: the Files tab's folder", "", "", browsed, browsed},
      {"a project file named the Windows way", "", project + "\\Holiday.VLP", browsed, project},
      {"nothing known: home, not the working folder", "", "", "", home},
      {"places that vanished: home", gone, gone + "/Old.VLP", gone, home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The places are passed as a project file and a browsed folder, in that order.
    EXPECT_EQ(vl::FileDialogStartFolder(c.asked, {c.projectFile, c.browsed}), c.expected);
  }
}

TEST(FileDialogStartTest, AFolderThatIsGoneGivesItsNearestParentThatIsThere) {
  const fs::path root = vl::test::MakeTempDir("nearest");
  fs::create_directories(root / "shows");
  const struct {
    std::string folder, expected;
  } cases[] = {
      {(root / "shows").string(), (root / "shows").string()},
      {(root / "shows" / "trip").string(), (root / "shows").string()},
      {(root / "shows" / "trip" / "day 1").string(), (root / "shows").string()},
      {(root / "gone" / "trip").string(), root.string()},
      {"", ""},
      {"trip", ""},
  };
  // An empty folder and a relative name with no existing parent both give an empty string, not the
  // working folder.
  for (const auto& c : cases) EXPECT_EQ(vl::NearestExistingFolder(c.folder), c.expected) << c.folder;
}

TEST(FileDialogStartTest, UsesThePlacesTheProgramReportsAtTheMomentOfAsking) {
  const fs::path root = vl::test::MakeTempDir("dialogplaces");
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  std::string browsed = (root / "a").string();
  // SetFileDialogPlaces returns the callback it replaces; restoring it below keeps later tests on
  // the default places. Capturing browsed by reference shows the value is read at each call.
  const auto previous = vl::SetFileDialogPlaces([&] { return vl::FileDialogPlaces{"", browsed}; });
  EXPECT_EQ(vl::FileDialogStart(""), (root / "a").string());
  browsed = (root / "b").string();
  EXPECT_EQ(vl::FileDialogStart(""), (root / "b").string());
  vl::SetFileDialogPlaces(previous);
  // With the default places restored and nothing asked, the start is the home folder.
  EXPECT_EQ(vl::FileDialogStart(""), QDir::homePath().toStdString());
}

}  // namespace
