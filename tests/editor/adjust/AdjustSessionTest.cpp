// The adjust tool's rules without a screen: transforms that undo each other, grey, one undo level,
// and no replace of a file whose picture could not be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "editor/tools/AdjustSession_VL.h"
#include "editor/tools/OriginalFile_VL.h"

namespace {

namespace fs = std::filesystem;

// A 5 x 3 picture whose pixels all differ, so any turn or mirror shows.
vl::Bitmap32 Distinct() {
  // Channels rise with x and y in steps of 40, 70 and 13, so in 5 x 3 every pixel differs. For
  // example (0,0) is red 10, green 5, blue 60, and (4,2) is red 170, green 145, blue 138.
  vl::Bitmap32 b(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      b.SetPixel(x, y, vl::Color32FromARGB(255, 40 * x + 10, 70 * y + 5, 13 * (x + y) + 60));
  return b;
}

std::string WritePng(const fs::path& path, const vl::Bitmap32& picture) {
  EXPECT_TRUE(picture.ToQImage().save(QString::fromStdString(path.string()), "PNG"));
  return path.string();
}

// Writes the picture to a fresh PNG in a temp folder and loads it. It checks that the load
// succeeded and came back unchanged before the session is returned by value.
TAdjustSession Loaded(const vl::Bitmap32& picture) {
  TAdjustSession s;
  s.Load(WritePng(vl::test::MakeTempDir("adjust") / "picture.png", picture));
  EXPECT_FALSE(s.LoadFailed());
  EXPECT_EQ(s.Picture(), picture);
  return s;
}

// A list of operations with their parameters that together should leave the picture as it was.
struct IdentityCase {
  const char* name;
  std::vector<std::pair<TAdjustOp, int>> ops;
};

TEST(AdjustSession, TransformsThatUndoEachOtherGiveThePictureBack) {
  const IdentityCase cases[] = {
      {"rotate 90 then -90", {{TAdjustOp::Rotate90, 0}, {TAdjustOp::RotateMinus90, 0}}},
      {"rotate -90 then 90", {{TAdjustOp::RotateMinus90, 0}, {TAdjustOp::Rotate90, 0}}},
      {"flip x twice", {{TAdjustOp::FlipX, 0}, {TAdjustOp::FlipX, 0}}},
      {"flip y twice", {{TAdjustOp::FlipY, 0}, {TAdjustOp::FlipY, 0}}},
      {"negative twice", {{TAdjustOp::Negative, 0}, {TAdjustOp::Negative, 0}}},
      {"brightness 0", {{TAdjustOp::Brightness, 0}}},
  };
  const vl::Bitmap32 original = Distinct();
  TAdjustSession s = Loaded(original);
  // The cases run one after another on the same session, so each must leave the original for the
  // next.
  for (const IdentityCase& c : cases) {
    for (const auto& [op, parameter] : c.ops) s.Apply(op, parameter);
    EXPECT_EQ(s.Picture(), original) << c.name;
  }
  // Each of them changes the picture on its own (the table would pass on a no-op otherwise).
  for (TAdjustOp op : {TAdjustOp::Rotate90, TAdjustOp::FlipX, TAdjustOp::FlipY, TAdjustOp::Negative}) {
    // Apply with no parameter and then Undo restores the original, because Undo keeps the one step
    // before.
    s.Apply(op);
    EXPECT_NE(s.Picture(), original);
    s.Undo();
  }
}

TEST(AdjustSession, GreyGivesEqualChannels) {
  TAdjustSession s = Loaded(Distinct());
  // Grey must make red, green and blue equal in every pixel; Distinct makes them unequal to start
  // with.
  s.Apply(TAdjustOp::Grey);
  const vl::Bitmap32& p = s.Picture();
  ASSERT_EQ(p.Width(), 5);
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      const vl::Color32 c = p.Pixel(x, y);
      EXPECT_EQ(vl::RedOf(c), vl::GreenOf(c)) << x << "," << y;
      EXPECT_EQ(vl::GreenOf(c), vl::BlueOf(c)) << x << "," << y;
    }
}

TEST(AdjustSession, UndoGoesBackOneStepOnly) {
  const vl::Bitmap32 original = Distinct();
  TAdjustSession s = Loaded(original);
  EXPECT_FALSE(s.CanUndo());
  s.Apply(TAdjustOp::Negative);
  const vl::Bitmap32 negative = s.Picture();
  s.Apply(TAdjustOp::Rotate90);
  // A quarter turn makes the 5 x 3 picture 3 wide, which shows the rotate ran.
  EXPECT_EQ(s.Picture().Width(), 3);
  ASSERT_TRUE(s.CanUndo());
  s.Undo();
  EXPECT_EQ(s.Picture(), negative);
  // After one undo there is nothing left: a second Undo leaves the negative, not the original.
  EXPECT_FALSE(s.CanUndo());
  s.Undo();
  EXPECT_EQ(s.Picture(), negative);
}

TEST(AdjustSession, NoReplaceAfterAFailedLoad) {
  const fs::path broken = vl::test::MakeTempDir("adjust") / "broken.jpg";
  vl::test::WriteFileBytes(broken, "not a picture");
  TAdjustSession s;
  // The file holds text, so the load fails, and the session then refuses to replace the original.
  s.Load(broken.string());
  EXPECT_TRUE(s.LoadFailed());
  EXPECT_FALSE(s.CanReplaceOriginal());
  // The error picture still shows and can be worked on.
  EXPECT_FALSE(s.Picture().Empty());
}

TEST(AdjustSession, CopyNameDropsOnlyTheExtension) {
  const struct {
    const char* file;
    const char* suggested;
  } cases[] = {
      {"/p/my.pictures/holiday.v2.jpg", "/p/my.pictures/holiday.v2"},
      {"/p/my.pictures/holiday", "/p/my.pictures/holiday"},
      {"C:\\Shows\\a.b\\beach.bmp", "C:\\Shows\\a.b\\beach"},
      {"beach.png", "beach"},
  };
  // Only the final extension goes. Dotted folder names and names without an extension stay as they
  // are, with either separator style.
  for (const auto& c : cases) EXPECT_EQ(vl::tools::WithoutExtension(c.file), c.suggested) << c.file;
}

TEST(AdjustSession, TheReplaceQuestionWarnsThatAJpegLosesItsMetadata) {
  const struct {
    const char* file;
    bool mentionsMetadata;
  } cases[] = {{"/p/a.jpg", true},
               {"/p/a.JPEG", true},
               {"/p/a.jpe", true},
               {"/p/a.png", false},
               {"/p/jpg.d/a", false}};
  // Load runs on paths that do not exist. The EXIF and IPTC warning is expected for .jpg, .JPEG
  // and .jpe, but not for a PNG or for an extensionless name inside a folder called jpg.d.
  for (const auto& c : cases) {
    TAdjustSession s;
    s.Load(c.file);
    const std::string question = s.ReplaceQuestion();
    EXPECT_EQ(question.rfind("WARNING! This will override the original file.", 0), 0u) << c.file;
    EXPECT_EQ(question.find("EXIF and IPTC") != std::string::npos, c.mentionsMetadata) << c.file;
    // 11 is the two newlines plus the nine characters of Continue?.
    EXPECT_EQ(question.substr(question.size() - 11), "\n\nContinue?") << c.file;
  }
}

}  // namespace
