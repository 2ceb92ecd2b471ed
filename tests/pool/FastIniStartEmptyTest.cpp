// A writer that replaces a whole INI file starts from nothing: the old file is neither read nor kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TestEnvironment.h"
#include "pool/FastIniFile.h"

namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FastIniStartEmptyTest, StartsEmptyAndReplacesTheOldFile) {
  const std::string file = (vl::test::MakeTempDir("ini") / "Old.ini").string();
  std::ofstream(file, std::ios::binary) << "[Old]\r\nKey=1\r\n\r\n[Zeta]\r\nA=2\r\n\r\n";

  TFastMemIniFile ini(file, TFastMemIniFile::TStartEmpty{});
  EXPECT_FALSE(ini.SectionExists("Old"));
  EXPECT_EQ(ini.FileName, file);
  ini.WriteString("New", "Key", "3");
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(file), "[New]\r\nKey=3\r\n\r\n");
  EXPECT_EQ(TFastMemIniFile(file).ReadString("Old", "Key", "gone"), "gone");
}

}  // namespace
