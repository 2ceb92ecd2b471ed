/*
 * Checks `TOutputNaming`, which picks output file names for a project's nodes and their objects
 * through the `TOutputNamingSource` interface. A fake project supplies node kinds, media paths,
 * writable name slots and per-object picture flags. A node name is either a kind prefix followed
 * by the one-based index padded to a minimum digit count, or, when source names are kept, the
 * media file's stem. Clashes are resolved ignoring case by adding `_2`, `_3` and so on. Object
 * pictures take the node name plus `_ImageN`; separate tests cover the exe-name and safe-name
 * helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pool/Exceptions.h"
#include "publish/OutputNaming_Prj.h"

namespace {

struct FakeObject {
  bool Picture;
  bool Background;
};

// The default kind 6 gets the `Slide` prefix, per the cases below.
struct FakeNode {
  FakeNode(int kind = 6, std::string media = "", std::vector<FakeObject> objects = {})
      : Kind(kind), Media(std::move(media)), Objects(std::move(objects)) {}
  int Kind;
  std::string Media;
  std::vector<FakeObject> Objects;
  std::string OutputName;
};

class FakeProject : public TOutputNamingSource {
 public:
  explicit FakeProject(std::vector<FakeNode> nodes) : Nodes(std::move(nodes)) {}
  int NodeKind(int i) const override { return Nodes.at(i).Kind; }
  std::string NodeMediaFilePath(int i) const override { return Nodes.at(i).Media; }
  // Returns a reference so the naming object can store each computed name on the node itself.
  std::string& NodeOutputNameSlot(int i) override { return Nodes.at(i).OutputName; }
  bool IsPictureObject(int i, int k) const override { return Nodes.at(i).Objects.at(k).Picture; }
  bool IsBackgroundPicture(int i, int k) const override { return Nodes.at(i).Objects.at(k).Background; }
  std::vector<FakeNode> Nodes;
};

// One naming object names every node in index order, so which name gets a `_2` suffix depends on
// that order.
std::vector<std::string> NamesOfAllNodes(FakeProject& project, bool keep, int minDigits = 3) {
  TOutputNaming naming(project, minDigits, keep);
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(project.Nodes.size()); ++i) names.push_back(naming.NodeOutputName(i));
  return names;
}

TEST(OutputNaming, KindPrefixedNamesPadToMinDigits) {
  struct Case {
    int Kind, Index, Digits;
    const char* Expected;
  };
  // The index is zero-based and written one higher: index 13 becomes `014` and index 999 becomes
  // `1000`, which grows past the digit count. With 0 digits there is no padding. Kinds 4, 5, 6, 7
  // and 10 all share the `Slide` prefix.
  const Case cases[] = {
      {6, 0, 3, "Slide001"},    {13, 13, 3, "Audio_014"}, {8, 11, 2, "Sound12"}, {6, 9, 3, "Slide010"},
      {6, 999, 3, "Slide1000"}, {9, 0, 1, "Music1"},      {4, 1, 3, "Slide002"}, {10, 4, 3, "Slide005"},
      {7, 0, 2, "Slide01"},     {5, 2, 3, "Slide003"},    {6, 0, 0, "Slide1"},   {6, 0, 5, "Slide00001"},
  };
  FakeProject project({});
  for (const Case& c : cases) {
    TOutputNaming naming(project, c.Digits, false);
    EXPECT_EQ(naming.KindPrefixedName(c.Kind, c.Index), c.Expected)
        << "kind " << c.Kind << " index " << c.Index;
  }
}

TEST(OutputNaming, KindWithoutPrefixIsAProgramError) {
  FakeProject project({});
  TOutputNaming naming(project, 3, false);
  // Kinds with no prefix throw `EAssertionFailed` rather than producing a name.
  for (int kind : {0, 1, 11, 14, -1})
    EXPECT_THROW(naming.KindPrefixedName(kind, 0), EAssertionFailed) << kind;
}

TEST(OutputNaming, KeptSourceNamesAreMadeUniqueIgnoringCase) {
  FakeProject project({{6, "/pics/Beach.jpg"},
                       {6, "/other/beach.JPG"},
                       {6, "C:\\old\\BEACH.bmp"},
                       {6, "/pics/Slide005.jpg"},
                       {6, ""},
                       {10, ""}});
  // Traced: `Beach` is taken first. `beach.JPG` matches it ignoring case and becomes `beach_2`.
  // The backslash path still yields the stem `BEACH`, which becomes `BEACH_3`. Node 4 has no
  // media, so it falls back to `Slide005`, which clashes with node 3's kept name and becomes
  // `Slide005_2`. Node 5 gets `Slide006`.
  EXPECT_EQ(NamesOfAllNodes(project, true),
            (std::vector<std::string>{"Beach", "beach_2", "BEACH_3", "Slide005", "Slide005_2", "Slide006"}));
}

TEST(OutputNaming, SourceNamesAreIgnoredUnlessKept) {
  FakeProject project({{6, "/pics/Beach.jpg"}, {13, "/music/Song.mp3"}});
  EXPECT_EQ(NamesOfAllNodes(project, false), (std::vector<std::string>{"Slide001", "Audio_002"}));
}

TEST(OutputNaming, KeptNamesLoseCharactersThatFileSystemsAndLinksRefuse) {
  FakeProject project({{6, "/pics/a:b?c*d.jpg"}, {6, "/pics/Trip #1 100%.jpg"}, {6, "/pics/end..jpg"}});
  // `:`, `?`, `*`, `#` and `%` each become `_`, as does the trailing dot left in the stem `end.`.
  EXPECT_EQ(NamesOfAllNodes(project, true), (std::vector<std::string>{"a_b_c_d", "Trip _1 100_", "end_"}));
}

TEST(OutputNaming, NodeNameIsComputedOnceAndKeptOnTheNode) {
  FakeProject project({{6, "/pics/Beach.jpg"}});
  TOutputNaming naming(project, 3, true);
  EXPECT_EQ(naming.NodeOutputName(0), "Beach");
  EXPECT_EQ(naming.NodeOutputName(0), "Beach");
  EXPECT_EQ(project.Nodes[0].OutputName, "Beach");
  // Asking twice records the name only once.
  EXPECT_EQ(naming.UsedNames(), std::vector<std::string>{"Beach"});
}

TEST(OutputNaming, PicturesOfAFrameAreNumberedAfterTheirNode) {
  // Background picture, text (rendered to a picture when it is named), picture, text.
  FakeNode frame{10, "", {{true, true}, {false, false}, {true, false}, {false, false}}};
  FakeProject project({{6}, {6}, {6}, {6}, frame});
  TOutputNaming naming(project, 3, false);
  std::vector<std::string> names;
  for (int k = 0; k < 4; ++k) {
    names.push_back(naming.GetOutputName(4, k));
    // The object is marked a picture after it is named, mimicking a text that is rendered to a
    // picture once it has a name.
    project.Nodes[4].Objects[k].Picture = true;
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Slide005", "Slide005_Image1", "Slide005_Image2", "Slide005_Image3"}));
  // Object index -1 stands for the node itself.
  EXPECT_EQ(naming.GetOutputName(4, -1), "Slide005");
  EXPECT_EQ(naming.GetOutputName(4, 2), "Slide005_Image2") << "asked again, the same name";
}

TEST(OutputNaming, ObjectNamesNeverCollideWithOtherFiles) {
  // A kept source name that equals a generated picture name must not make two pictures share a file.
  FakeNode frame{10, "/p/Beach.jpg", {{true, true}, {true, false}, {true, false}}};
  FakeProject project({frame, {6, "/p/Beach_Image1.jpg"}});
  TOutputNaming naming(project, 3, true);
  naming.NodeOutputName(0);
  naming.NodeOutputName(1);
  // Node 1's kept name already owns `Beach_Image1`, so the frame's first object picture moves to
  // `Beach_Image1_2`; `Beach_Image2` is untouched.
  EXPECT_EQ(naming.GetOutputName(0, 1), "Beach_Image1_2");
  EXPECT_EQ(naming.GetOutputName(0, 2), "Beach_Image2");
}

TEST(OutputNaming, TextsRenderedOnOneMenuGetDistinctNames) {
  // Two texts counted on a list in which neither became a picture: both have one picture in front.
  FakeNode menu{4, "", {{true, true}, {false, false}, {false, false}}};
  FakeProject project({menu});
  TOutputNaming naming(project, 3, false);
  // Neither text became a picture, so each counts only the background in front of it. Both would
  // be `Image1`, and the second is pushed to `_2`.
  EXPECT_EQ(naming.GetOutputName(0, 1), "Slide001_Image1");
  EXPECT_EQ(naming.GetOutputName(0, 2), "Slide001_Image1_2");
}

TEST(OutputNaming, MenuThumbnailsAreNamedOncePerSlide) {
  FakeProject project({{4}, {6}, {6}});
  TOutputNaming naming(project, 2, false);
  EXPECT_EQ(naming.MenuThumbnailName(0, 1), "Slide01_Image1");
  EXPECT_EQ(naming.MenuThumbnailName(0, 2), "Slide01_Image2");
  // The thumbnail name is remembered per menu and slide, so asking again gives no new suffix.
  EXPECT_EQ(naming.MenuThumbnailName(0, 1), "Slide01_Image1");
}

TEST(OutputNaming, ExeNames) {
  struct Case {
    bool SingleFile;
    const char* Project;
    const char* Dest;
    const char* Expected;
  };
  // For a single file, the project name is cut at its first dot and spaces become underscores.
  // Without a usable project name, the destination's last folder is used, ignoring a trailing
  // slash. An empty or root destination gives a fixed default. When not a single file, the name is
  // always `Start.exe`.
  const Case cases[] = {
      {true, "/home/u/My trip.old.VLP", "/out", "My_trip.exe"},
      {true, "", "/media/Summer fun", "Summer_fun.exe"},
      {true, "", "/media/Summer fun/", "Summer_fun.exe"},
      {true, "", "", "VellumarkSingleFile.exe"},
      {true, "", "/", "VellumarkSingleFile.exe"},
      {true, "C:\\shows\\Tour.VLP", "/out", "Tour.exe"},
      {true, "/x/.hidden.VLP", "/out/Show", "Show.exe"},
      {true, "/x/a:b.VLP", "", "a_b.exe"},
      {false, "/home/u/My trip.VLP", "/out", "Start.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetExeName(c.SingleFile, c.Project, c.Dest), c.Expected) << c.Project;
}

TEST(OutputNaming, LongNamesAreCutAtACharacterBoundary) {
  std::string longName;
  // 150 two-byte UTF-8 characters make 300 bytes. The result must fit in 200 bytes, have an even
  // length so no character is split, and be a prefix of the input.
  for (int i = 0; i < 150; ++i) longName += "\xC3\xA9";  // é
  const std::string safe = FileSystemSafeName(longName);
  EXPECT_LE(safe.size(), 200u);
  EXPECT_EQ(safe.size() % 2, 0u);
  EXPECT_EQ(safe, longName.substr(0, safe.size()));
}

}  // namespace
