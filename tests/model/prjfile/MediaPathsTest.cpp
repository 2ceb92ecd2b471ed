// Stored media paths: relative ones (bare names and names with a folder part, either separator) lie in
// the project's folder wherever the program runs, and a project saved into another folder still names
// the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QImage>

#include "LinkedFolderShow.h"
#include "TestEnvironment.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/MediaPaths.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/gfx/Utils_VL.h"
#include "pool/FastIniFile.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  vl::test::WriteFileBytes(file, "x");
}

TEST(MediaPathsTest, RelativePathsLieInTheProjectsFolder) {
  const struct {
    const char* stored;
    const char* project;
    const char* resolved;
  } cases[] = {
      {"a.jpg", "/shows/Show.VLP", "/shows/a.jpg"},
      {"media/a.jpg", "/shows/Show.VLP", "/shows/media/a.jpg"},
      {"media\\a.jpg", "/shows/Show.VLP", "/shows/media/a.jpg"},
      {"../common/a.jpg", "/shows/Show.VLP", "/shows/../common/a.jpg"},
      {"/pics/a.jpg", "/shows/Show.VLP", "/pics/a.jpg"},
      {"C:\\pics\\a.jpg", "/shows/Show.VLP", "C:/pics/a.jpg"},
      {"media/a.jpg", "/shows/", "/shows/media/a.jpg"},
      {"media\\a.jpg", "", "media/a.jpg"},
      {"", "/shows/Show.VLP", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vl::ResolveMediaPath(c.stored, c.project), c.resolved) << c.stored << " in " << c.project;
}

TEST(MediaPathsTest, NodesObjectsAndTheLocatorResolveAgainstTheProjectNotTheWorkingFolder) {
  const fs::path folder = vl::test::MakeTempDir("relative");
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(0xFF00FF00u);
  fs::create_directories(folder / "media");
  ASSERT_TRUE(picture.save(QString::fromStdString((folder / "media" / "x.png").string())));
  vl::test::WriteFileBytes(
      folder / "Show.VLP",
      "[Nodes]\r\nCount=2\r\n\r\n[Nodes0]\r\nKind=6\r\nFilePath=\"media\\x.png\"\r\n\r\n"
      "[Nodes1]\r\nKind=10\r\nObjectCount=1\r\n\r\n[Nodes1 Object0]\r\nType=3\r\nWidth=8\r\n"
      "Height=6\r\nIsBackground=1\r\nNormPictPathName=\"media/x.png\"\r\n\r\n"
      "[Settings]\r\nVersion=3\r\nInheritFrameSize=0\r\nFrameWidth=8\r\nFrameHeight=6\r\n");
  ASSERT_NE(fs::current_path(), folder);
  TPrjDataSaved project;
  project.LoadFromIniFile((folder / "Show.VLP").string(), true);
  ASSERT_EQ(project.GetCount(), 2);
  EXPECT_EQ(project.GetItem(0)->ResolvedMediaPath(), (folder / "media/x.png").string());
  auto* frame = dynamic_cast<TFrameNodeData*>(project.GetItem(1));
  ASSERT_NE(frame, nullptr);
  auto* background = dynamic_cast<TVLImageObject*>(frame->GetObject(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->ResolvedFileName(), (folder / "media/x.png").string());
  std::unique_ptr<TInBitmap> rendered = frame->CreateBitmap(false);
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(rendered->Pixel(4, 3) & 0xFFFFFFu, 0x00FF00u);

  // Found where it lies, the file is not missing: the locator neither asks nor rewrites the path.
  std::string name = "media\\x.png";
  EXPECT_FALSE(TVLUtils::LocateMissingFile(name, (folder / "Show.VLP").string(), "Slide 1"));
  EXPECT_EQ(name, "media\\x.png");
}

TEST(MediaPathsTest, SavingIntoAnotherFolderKeepsNamingTheSameFiles) {
  const fs::path root = vl::test::MakeTempDir("rebase");
  const fs::path old = root / "old";
  Touch(old / "a.jpg");
  Touch(old / "sub" / "b.jpg");
  Touch(root / "copy" / "a.jpg");
  const std::string oldProject = (old / "Show.VLP").string();
  const struct {
    const char* stored;
    fs::path newProject;
    std::string expected;
  } cases[] = {
      {"a.jpg", old / "Again.VLP", "a.jpg"},  // the same folder: kept as it is
      {"sub\\b.jpg", old / "Again.VLP", "sub\\b.jpg"},
      {"a.jpg", root / "other" / "Show.VLP", (old / "a.jpg").string()},
      {"sub/b.jpg", root / "other" / "Show.VLP", (old / "sub" / "b.jpg").string()},
      {"sub/b.jpg", old / "sub" / "Show.VLP", "b.jpg"},               // now beside the project
      {"a.jpg", root / "Show.VLP", (old / "a.jpg").string()},         // below the new folder: in full
      {"a.jpg", old / "sub" / "Show.VLP", (old / "a.jpg").string()},  // never "../"
      // Another file of that name lies there: still the project's own file, in full.
      {"a.jpg", root / "copy" / "Show.VLP", (old / "a.jpg").string()},
      {"/pics/c.jpg", root / "other" / "Show.VLP", "/pics/c.jpg"},
      {"C:\\pics\\c.jpg", root / "other" / "Show.VLP", "C:\\pics\\c.jpg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vl::RebasedMediaPath(c.stored, oldProject, c.newProject.string()), c.expected)
        << c.stored << " -> " << c.newProject;
}

TEST(MediaPathsTest, ASavedCopyInAnotherFolderFindsEveryPictureAndTheSameFolderKeepsItsBytes) {
  const fs::path old = vl::test::MakeTempDir("saveas");
  Touch(old / "a.jpg");
  Touch(old / "media" / "b.jpg");
  vl::test::WriteFileBytes(
      old / "Show.VLP",
      "[Nodes]\r\nCount=2\r\n\r\n[Nodes0]\r\nKind=6\r\nFilePath=\"a.jpg\"\r\n\r\n"
      "[Nodes1]\r\nKind=10\r\nObjectCount=1\r\n\r\n[Nodes1 Object0]\r\nType=3\r\nWidth=8\r\n"
      "Height=6\r\nIsBackground=1\r\nNormPictPathName=\"media\\b.jpg\"\r\n\r\n"
      "[Settings]\r\nVersion=3\r\nLogoImageFileName=\"a.jpg\"\r\nRandSeed=4711\r\n");
  TPrjDataSaved project;
  project.LoadFromIniFile((old / "Show.VLP").string(), true);
  project.SaveToIniFile((old / "Show.VLP").string());
  const std::string once = vl::test::ReadFileBytes(old / "Show.VLP");
  project.SaveToIniFile((old / "Again.VLP").string());
  EXPECT_EQ(vl::test::ReadFileBytes(old / "Again.VLP"), once);

  const fs::path other = vl::test::MakeTempDir("saveas-other");
  project.SaveToIniFile((other / "Show.VLP").string());
  TPrjDataSaved copy;
  copy.LoadFromIniFile((other / "Show.VLP").string(), true);
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetItem(0)->ResolvedMediaPath(), (old / "a.jpg").string());
  auto* frame = dynamic_cast<TFrameNodeData*>(copy.GetItem(1));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(dynamic_cast<TVLImageObject*>(frame->GetObject(0))->ResolvedFileName(),
            (old / "media/b.jpg").string());
  EXPECT_EQ(copy.Settings->ValueByName("LogoImageFileName")->GetString(), (old / "a.jpg").string());
  // The project in memory names the same files from its new place too.
  EXPECT_EQ(project.GetItem(0)->ResolvedMediaPath(), (old / "a.jpg").string());
}

// What a saved project file stores for a media path: the bare name only for a file exactly in the
// project's folder, every other path in full, for slides, frame objects and node files alike.
TEST(MediaPathsTest, AProjectStoresAFileBesideItByBareNameAndEveryOtherInFull) {
  const fs::path root = vl::test::MakeTempDir("written");
  const fs::path folder = root / "show";
  fs::create_directories(folder);
  const std::string full = (folder / "sub" / "b.jpg").string();
  const struct {
    const char* name;
    std::string held;
    std::string written;
  } cases[] = {
      {"bare, beside the project", "a.jpg", "a.jpg"},
      {"in full, beside the project", (folder / "a.jpg").string(), "a.jpg"},
      {"relative, in a subfolder", "sub/b.jpg", full},
      {"relative, made on Windows", "sub\\b.jpg", full},
      {"in full, in a subfolder", full, full},
      {"in full, in another folder", (root / "other" / "c.jpg").string(),
       (root / "other" / "c.jpg").string()},
      {"relative, in the folder above", "../c.jpg", (root / "c.jpg").string()},
      {"the folder's name in other case", (root / "SHOW" / "a.jpg").string(),
       (root / "SHOW" / "a.jpg").string()},
  };
  const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / "Show.VLP";
    vl::test::WriteFileBytes(
        file, "[Nodes]\r\nCount=2\r\n\r\n[Nodes0]\r\nKind=6\r\nFilePath=" + quoted(c.held) +
                  "\r\n\r\n[Nodes1]\r\nKind=10\r\nObjectCount=1\r\n\r\n[Nodes1 Object0]\r\nType=3\r\n"
                  "Width=8\r\nHeight=6\r\nIsBackground=1\r\nNormPictPathName=" +
                  quoted(c.held) + "\r\n\r\n[Settings]\r\nVersion=3\r\n");
    TPrjDataSaved project;
    project.LoadFromIniFile(file.string(), true);
    ASSERT_EQ(project.GetCount(), 2);
    project.SaveToIniFile(file.string());
    {
      const TFastMemIniFile saved(file.string());
      EXPECT_EQ(saved.ReadString("Nodes0", "FilePath", ""), quoted(c.written));
      EXPECT_EQ(saved.ReadString("Nodes1 Object0", "NormPictPathName", ""), quoted(c.written));
    }
    // A node file lies anywhere: the slide's path in full.
    const fs::path nodeFile = root / "elsewhere" / "Slide.VLN";
    fs::create_directories(nodeFile.parent_path());
    project.GetItem(0)->SaveToNodeFile(nodeFile.string());
    const std::string expected = c.written == "a.jpg" ? (folder / "a.jpg").string() : c.written;
    EXPECT_EQ(TFastMemIniFile(nodeFile.string()).ReadString("Nodes0", "FilePath", ""), quoted(expected));
  }
}

// A project opened through a linked folder: what it stores for a path names the file the system opens
// for that path from the project's folder, a ".." taken after the link as the system takes it, and a
// file in the folder the link leads to lies beside the project. A file that is not there yet is named
// the same way.
TEST(MediaPathsTest, ThroughALinkedFolderAStoredPathNamesTheFileTheSystemOpens) {
  const vl::test::LinkedFolderShow show = vl::test::MakeLinkedFolderShow(vl::test::MakeTempDir("linked"));
  vl::test::WriteFileBytes(show.RealFolder / "a.jpg", "beside");
  const fs::path deep = show.RealFolder.parent_path();
  const struct {
    std::string held;
    std::string stored;
  } cases[] = {
      {"../pics/x.bmp", (deep / "pics" / "x.bmp").string()},
      {"../gone/y.jpg", (deep / "gone" / "y.jpg").string()},
      {"sub/../../pics/x.bmp", (deep / "pics" / "x.bmp").string()},
      {(show.RealFolder / "a.jpg").string(), "a.jpg"},
      {(show.Link / "a.jpg").string(), "a.jpg"},
      {(show.Link / ".." / "pics" / "x.bmp").string(), (show.Link / ".." / "pics" / "x.bmp").string()},
  };
  const std::string project = show.Project().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    EXPECT_EQ(vl::StoredMediaPath(c.held, project), c.stored);
    const fs::path opened = vl::IsAbsoluteMediaPath(c.held) ? fs::path(c.held) : show.Link / c.held;
    if (fs::exists(opened)) {
      EXPECT_EQ(vl::test::ReadFileBytes(vl::ResolveMediaPath(c.stored, project)),
                vl::test::ReadFileBytes(opened));
    }
  }
  // Saved into another folder, or into the folder the link leads to, the project names the same files.
  EXPECT_EQ(vl::RebasedMediaPath("../pics/x.bmp", project, (show.Root / "out" / "Show.VLP").string()),
            (deep / "pics" / "x.bmp").string());
  EXPECT_EQ(vl::RebasedMediaPath("../pics/x.bmp", project, (show.RealFolder / "Again.VLP").string()),
            "../pics/x.bmp");
}

}  // namespace
