// A section's entries written in one call come out exactly as the same entries written one by one:
// in memory, for lookups and byte for byte in the saved file, whether the section is new or not.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Case {
  const char* what;
  std::string before;        // the file's text before the writes
  std::string earlierWrite;  // a section written (not read) before, or empty
  std::string section;
  Entries entries;
};

const std::string kFile = "[Nodes1]\r\nKind=3\r\n\r\n[Nodes2]\r\nKind=10\r\nLeft=5\r\n\r\n";

const Case kCases[] = {
    {"a new section", kFile, "", "Nodes10", {{"Kind", "3"}, {"Caption", "\"\"\"A, b\"\"\""}, {"Left", "-4"}}},
    {"a name twice, the second in other letters",
     kFile,
     "",
     "Nodes3",
     {{"Left", "1"}, {"Top", "2"}, {"LEFT", "3"}}},
    {"a name that holds =", kFile, "", "Nodes3", {{"a=b", "c"}, {"d", "e=f"}}},
    {"an empty name", kFile, "", "Nodes3", {{"", "bare line"}, {"x", ""}}},
    {"a section read from the file", kFile, "", "nodes2", {{"Top", "7"}, {"left", "6"}}},
    {"a section written before", "", "Nodes4", "Nodes4", {{"Kind", "9"}, {"Width", "8"}}},
    {"no entries at all", kFile, "", "Nodes5", {}},
    {"a first section", "", "", ".styles", {{"Count", "0"}}},
};

class FastIniSectionEntriesTest : public ::testing::TestWithParam<Case> {};

TEST_P(FastIniSectionEntriesTest, WritesAsEntryByEntry) {
  const Case& c = GetParam();
  const auto dir = vl::test::MakeTempDir("ini-entries");
  const std::string oneByOne = (dir / "OneByOne.ini").string(), whole = (dir / "Whole.ini").string();
  std::ofstream(oneByOne, std::ios::binary) << c.before;
  std::ofstream(whole, std::ios::binary) << c.before;

  TFastMemIniFile expected(oneByOne), ini(whole);
  if (!c.earlierWrite.empty()) {
    expected.WriteString(c.earlierWrite, "Kind", "1");
    ini.WriteString(c.earlierWrite, "Kind", "1");
  }
  TDualStrings batch;
  for (const auto& [name, value] : c.entries) {
    expected.WriteString(c.section, name, value);
    batch.Add(name, value);
  }
  ini.WriteSectionEntries(c.section, std::move(batch));

  for (const auto& [name, value] : c.entries)
    EXPECT_EQ(ini.ReadString(c.section, name, "?"), expected.ReadString(c.section, name, "?")) << c.what;
  EXPECT_EQ(ini.SectionExists(c.section), expected.SectionExists(c.section)) << c.what;
  expected.UpdateFile();
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(whole), ReadAll(oneByOne)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FastIniSectionEntriesTest, ::testing::ValuesIn(kCases));

TEST(FastIniSectionEntriesRefusalTest, ALineBreakIsRefusedAsByWriteString) {
  TFastMemIniFile expected(""), ini("");
  std::string expectedMessage, message;
  try {
    expected.WriteString("Nodes0", "Kind", "3");
    expected.WriteString("Nodes0", "Caption", "two\r\nlines");
  } catch (const Exception& e) {
    expectedMessage = e.Message();
  }
  TDualStrings batch;
  batch.Add("Kind", "3");
  batch.Add("Caption", "two\r\nlines");
  try {
    ini.WriteSectionEntries("Nodes0", std::move(batch));
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_FALSE(expectedMessage.empty());
  EXPECT_EQ(message, expectedMessage);
  EXPECT_EQ(ini.GetText(), expected.GetText());
}

// Thousands of sections handed over whole (more text and entries than one of the file's blocks holds),
// then rewritten in place, grown and rewritten over and over, read and written exactly as the same
// entries written one by one; what was read before later sections came stays valid.
TEST(FastIniSectionEntriesManyTest, ManySectionsWrittenWholeThenRewrittenAsEntryByEntry) {
  constexpr int kSections = 3000;
  TFastMemIniFile expected(""), ini("");
  const auto entriesOf = [](int n) {
    return Entries{{"Kind", std::to_string(n % 7)},
                   {"Path", "pictures/holiday/a rather long folder name/IMG_" + std::to_string(n) + ".jpg"},
                   {"Empty", ""}};
  };
  std::string_view firstPath;
  for (int n = 0; n < kSections; ++n) {
    const std::string section = "Nodes" + std::to_string(n);
    TDualStrings batch;
    for (const auto& [name, value] : entriesOf(n)) {
      expected.WriteString(section, name, value);
      batch.Add(name, value);
    }
    ini.WriteSectionEntries(section, std::move(batch));
    if (n == 0) firstPath = ini.SectionEntries("Nodes0")->Value(1);
  }
  {
    TDualStrings blank;  // a section of empty names and values holds no text at all
    blank.Add("", "");
    expected.WriteString("Blank", "", "");
    ini.WriteSectionEntries("Blank", std::move(blank));
  }
  EXPECT_EQ(firstPath, entriesOf(0)[1].second);

  for (TCustomFastIniFile* file :
       {static_cast<TCustomFastIniFile*>(&expected), static_cast<TCustomFastIniFile*>(&ini)}) {
    file->WriteString("Nodes5", "Kind", "a longer value than before");  // replaced
    file->WriteString("Nodes6", "Path", entriesOf(6)[1].second);        // the same bytes again
    file->WriteString("Nodes7", "Added", "1");                          // grown
    file->WriteString("Blank", "", "now with text");
    for (int round = 0; round < 500; ++round)  // rewritten far beyond the section's own text
      file->WriteString("Nodes2999", "Path", std::string(static_cast<size_t>(20 + round % 30), 'p'));
  }
  EXPECT_EQ(ini.ReadString("Nodes7", "Path", "?"), entriesOf(7)[1].second);
  EXPECT_EQ(ini.ReadString("Nodes5", "Kind", "?"), "a longer value than before");
  EXPECT_EQ(ini.GetText(), expected.GetText());
}

}  // namespace
