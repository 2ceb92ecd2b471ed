/*
 * Tests the two singletons behind project defaults. TDefaultPrjProperties holds the built-in
 * values. TGlobalPrjProperties has that built-in set as its ParentList, loads GlobalDefaults.dat
 * from the app folder when GetInstance first creates it, and writes the file back on
 * ReleaseInstance. Each test drives this load, edit and release cycle. TearDown releases any
 * leftover instance and deletes the file, so every test starts with no file.
 */
#include "model/GlobalDefaults_Prj.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

fs::path DefaultsFile() {
  return vl::test::AppDir() / "GlobalDefaults.dat";
}

class GlobalDefaultsTest : public ::testing::Test {
 protected:
  // An instance left behind by a failed expectation is released here. A failing write must not
  // escape TearDown, hence the empty catch. remove_all with an error code also clears a directory
  // a test put in the file's place, and stays quiet when nothing is there.
  void TearDown() override {
    if (TGlobalPrjProperties::HasInstance()) {
      try {
        TGlobalPrjProperties::ReleaseInstance();
      } catch (const Exception&) {
      }
    }
    std::error_code ec;
    fs::remove_all(DefaultsFile(), ec);
  }
  // Each helper goes through GetInstance, so calling one creates and loads the instance when none
  // exists.
  static int Width() { return TGlobalPrjProperties::GetInstance()->ValueByName("FrameWidth")->GetInt(); }
  static int Height() { return TGlobalPrjProperties::GetInstance()->ValueByName("FrameHeight")->GetInt(); }
  static bool InheritsSize() {
    return TGlobalPrjProperties::GetInstance()->ValueByName("InheritFrameSize")->GetBool();
  }
};

// The built-in set is 800 by 600 with no parent. The global set's parent is that object, and
// GetInstance returns the same pointer on every call.
TEST_F(GlobalDefaultsTest, BuiltInDefaultsAreTheParent) {
  TDefaultPrjProperties* builtIn = TDefaultPrjProperties::GetInstance();
  EXPECT_EQ(builtIn->ValueByName("FrameWidth")->GetInt(), 800);
  EXPECT_EQ(builtIn->ValueByName("FrameHeight")->GetInt(), 600);
  EXPECT_EQ(builtIn->ValueByName("WipeGroupIdx")->GetInt(), 0);
  EXPECT_EQ(builtIn->ParentList, nullptr);
  EXPECT_EQ(TGlobalPrjProperties::GetInstance()->ParentList, builtIn);
  EXPECT_EQ(TGlobalPrjProperties::GetInstance(), TGlobalPrjProperties::GetInstance());
}

// With no file, the size is inherited and switched on. Release still writes the file, and with no
// own values it is empty.
TEST_F(GlobalDefaultsTest, WithoutAFileAFreshSetWritesAZeroByteFile) {
  EXPECT_EQ(Width(), 800);
  EXPECT_EQ(Height(), 600);
  EXPECT_TRUE(InheritsSize());
  TGlobalPrjProperties::ReleaseInstance();
  EXPECT_FALSE(TGlobalPrjProperties::HasInstance());
  ASSERT_TRUE(fs::exists(DefaultsFile()));
  EXPECT_EQ(fs::file_size(DefaultsFile()), 0u);
}

// Own sizes survive only with the switch at 0 and both sizes non-zero. A zero size, a switch of 1
// or a missing switch all read as inheriting 800 by 600 and write nothing. Unknown sections are
// dropped, and each written section ends with a blank line.
TEST_F(GlobalDefaultsTest, FileLayoutReadAndWrittenBack) {
  const struct {
    const char* what;
    std::string file;
    int width, height;
    bool inherits;
    std::string written;
  } cases[] = {
      {"own frame size", "[]\r\nInheritFrameSize=0\r\nFrameWidth=1024\r\nFrameHeight=768\r\n", 1024, 768,
       false, "[]\r\nInheritFrameSize=0\r\nFrameWidth=1024\r\nFrameHeight=768\r\n\r\n"},
      {"width 0 turns the switch on", "[]\r\nInheritFrameSize=0\r\nFrameWidth=0\r\nFrameHeight=768\r\n", 800,
       600, true, ""},
      {"height 0 turns the switch on", "[]\r\nInheritFrameSize=0\r\nFrameWidth=1024\r\nFrameHeight=0\r\n",
       800, 600, true, ""},
      {"inherited sizes are dropped", "[]\r\nInheritFrameSize=1\r\nFrameWidth=1024\r\nFrameHeight=768\r\n",
       800, 600, true, ""},
      {"switch absent: sizes dropped", "[]\r\nFrameWidth=1024\r\nFrameHeight=768\r\n", 800, 600, true, ""},
      {"transition settings", "[Settings]\r\nWipeGroupIdx=3\r\nWipeIdx=0\r\n", 800, 600, true,
       "[Settings]\r\nWipeGroupIdx=3\r\nWipeIdx=0\r\n\r\n"},
      {"unknown content goes", "[Other]\r\nKey=1\r\n", 800, 600, true, ""},
  };
  for (const auto& c : cases) {
    WriteFileBytes(DefaultsFile(), c.file);
    EXPECT_EQ(Width(), c.width) << c.what;
    EXPECT_EQ(Height(), c.height) << c.what;
    EXPECT_EQ(InheritsSize(), c.inherits) << c.what;
    TGlobalPrjProperties::ReleaseInstance();
    EXPECT_EQ(ReadFileBytes(DefaultsFile()), c.written) << c.what;
  }
}

// Setting the width turns the inherit switch off and freezes the height at the 600 it was showing,
// so both sizes are written. WipeIdx goes under [Settings].
TEST_F(GlobalDefaultsTest, EditedValuesAreWrittenOnRelease) {
  TGlobalPrjProperties* defaults = TGlobalPrjProperties::GetInstance();
  defaults->ValueByName("FrameWidth")->SetInt(1280);
  defaults->ValueByName("WipeIdx")->SetInt(7);
  EXPECT_FALSE(InheritsSize());
  EXPECT_EQ(Height(), 600) << "the other side keeps the size it showed";
  TGlobalPrjProperties::ReleaseInstance();
  EXPECT_EQ(ReadFileBytes(DefaultsFile()),
            "[]\r\nInheritFrameSize=0\r\nFrameWidth=1280\r\nFrameHeight=600\r\n\r\n[Settings]\r\nWipeIdx="
            "7\r\n\r\n");
}

// A directory in the file's place makes the write fail with EFCreateError. The instance is gone
// regardless, the directory survives, and the app folder holds that single entry, so no temporary
// file remains.
TEST_F(GlobalDefaultsTest, FailedWriteLeavesWhatWasThere) {
  fs::create_directories(DefaultsFile() / "keep");  // a folder in the file's place
  EXPECT_EQ(Width(), 800);
  TGlobalPrjProperties::GetInstance()->ValueByName("FrameWidth")->SetInt(1280);
  EXPECT_THROW(TGlobalPrjProperties::ReleaseInstance(), EFCreateError);
  EXPECT_FALSE(TGlobalPrjProperties::HasInstance());
  EXPECT_TRUE(fs::is_directory(DefaultsFile() / "keep"));
  EXPECT_EQ(std::distance(fs::directory_iterator(vl::test::AppDir()), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

}  // namespace
