/*
 * Tests ReadProfileString, which reads one value from an INI-style file, and the typed reads
 * TConfig builds on it. Each test writes kProfile into a fresh temporary file first.
 */
#include "pool/ProfileFile.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "pool/kestroConfig.h"

namespace {

// Covers blanks around names and values, quoted values, comment lines, a line without "=", names
// repeated in other letters, a second section of the same name and an empty value.
const char kProfile[] =
    "; installation settings\r\n"
    "[Settings]\r\n"
    "  LogLevel =  2  \r\n"
    "Hex=0x10\r\n"
    "Word=yes\r\n"
    "[Dirs]\r\n"
    "Doc = \"My Docs\" \r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Inner=a \"b\" c\r\n"
    ";Commented=1\r\n"
    "no equals sign here\r\n"
    "Dup=first\r\n"
    "DUP=second\r\n"
    "[ dirs ]\r\n"
    "Later=from a second section of that name\r\n"
    "[Empty]\r\n"
    "Blank=\r\n";

// SetUp rewrites the file before every test, so edits made by one test never reach another.
class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = (vl::test::MakeTempDir("profile") / "Config.dat").string();
    vl::test::WriteFileBytes(file_, kProfile);
  }
  std::string file_;
};

TEST_F(ProfileFileTest, ReadsByTheProfileRules) {
  struct Case {
    const char* section;
    const char* name;
    const char* expected;
  };
  // Section and entry names both match regardless of case, as "settings"/"LOGLEVEL" and "[ dirs ]"
  // show.
  const Case cases[] = {
      {"settings", "LOGLEVEL", "2"},   // names ignore case, blanks trimmed
      {"Dirs", "Doc", "My Docs"},      // one pair of quotes removed
      {"Dirs", "Single", "x"},         //
      {"Dirs", "Mixed", "\"x'"},       // unequal quotes stay
      {"Dirs", "Inner", "a \"b\" c"},  // quotes inside stay
      {"Dirs", "Dup", "first"},        // first match wins
      {"Dirs", "Commented", "def"},    // comment lines are not entries
      {"Dirs", "Later", "def"},        // only the first section of a name is searched
      {"Empty", "Blank", ""},          // an empty value is a value
      {"Missing", "Doc", "def"},       //
      {"Settings", "Doc", "def"},      //
  };
  for (const Case& c : cases)
    EXPECT_EQ(vl::ReadProfileString(file_, c.section, c.name, "def"), c.expected)
        << c.section << "/" << c.name;
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefault) {
  // A file that does not exist gives the default rather than throwing.
  EXPECT_EQ(vl::ReadProfileString(file_ + ".none", "Settings", "LogLevel", "d"), "d");
}

// The second read sees the rewritten file, so nothing read earlier is kept between calls.
TEST_F(ProfileFileTest, SeesEditsMadeAfterTheFirstRead) {
  EXPECT_EQ(vl::ReadProfileString(file_, "Settings", "LogLevel", ""), "2");
  vl::test::WriteFileBytes(file_, "[Settings]\nLogLevel=3\n");
  EXPECT_EQ(vl::ReadProfileString(file_, "Settings", "LogLevel", ""), "3");
}

TEST_F(ProfileFileTest, LongValuesAreCut) {
  // A 5000-character value comes back exactly kProfileValueLimit characters long.
  vl::test::WriteFileBytes(file_, "[S]\nV=" + std::string(5000, 'a') + "\n");
  EXPECT_EQ(vl::ReadProfileString(file_, "S", "V", "").size(), vl::kProfileValueLimit);
}

// Overriding GetFileName is all TConfig needs to read from a given file.
class FileConfig : public TConfig {
 public:
  explicit FileConfig(std::string file) : file_(std::move(file)) {}
  std::string GetFileName() const override { return file_; }

 private:
  std::string file_;
};

// "0x10" converts as hex to 16, and "yes" is no number, so ReadInteger returns the default 7.
// ReadBool treats 16 as true, while for "yes" it returns whichever default it is given.
TEST_F(ProfileFileTest, NumbersAndBooleansConvertByTheIniRules) {
  FileConfig config(file_);
  EXPECT_EQ(config.ReadInteger("Settings", "LogLevel", 0), 2);
  EXPECT_EQ(config.ReadInteger("Settings", "Hex", 0), 16);
  EXPECT_EQ(config.ReadInteger("Settings", "Word", 7), 7);
  EXPECT_TRUE(config.ReadBool("Settings", "Hex", false));
  EXPECT_TRUE(config.ReadBool("Settings", "Word", true));
  EXPECT_FALSE(config.ReadBool("Settings", "Word", false));
  EXPECT_EQ(config.ReadString("Dirs", "Doc", ""), "My Docs");
}

// The base TConfig names the file "-" and answers every read with the default.
TEST(Config, BaseReadsNoFile) {
  TConfig config;
  EXPECT_EQ(config.GetFileName(), "-");
  EXPECT_EQ(config.ReadString("Settings", "LogLevel", "d"), "d");
}

}  // namespace
