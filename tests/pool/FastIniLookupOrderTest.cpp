// Section lookups in any order, including the walk through a file in order that takes the section
// after the last one found, give the first section of each name.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "pool/FastIniFile.h"

namespace {

TEST(FastIniLookupOrderTest, EveryOrderFindsTheFirstSectionOfAName) {
  const std::vector<std::vector<std::string>> orders = {
      {"A", "b", "C", "D"}, {"D", "C", "b", "A"}, {"b", "A", "b", "C"}, {"New", "A", "b", "New", "C"}};
  for (const auto& order : orders) {
    TFastMemIniFile ini("");
    // "B" twice, as a hand-edited file may have it; the first one counts.
    ini.SetText("[A]\r\nK=a\r\n[B]\r\nK=b1\r\n[b]\r\nK=b2\r\n[C]\r\nK=c\r\n");
    for (const std::string& section : order) {
      if (section == "New") {
        ini.WriteString("Nx", "K", "n");  // an added section between the sorted ones
        continue;
      }
      const std::string expected = section == "b"   ? "b1"
                                   : section == "A" ? "a"
                                   : section == "C" ? "c"
                                                    : "none";
      EXPECT_EQ(ini.ReadString(section, "K", "none"), expected) << section;
    }
    EXPECT_EQ(ini.ReadString("Nx", "K", "none"), order[0] == "New" ? "n" : "none");
  }
}

TEST(FastIniLookupOrderTest, ManyWrittenSectionsAreFoundAndWrittenInOrder) {
  // Sections written out of order, many more than fit the first table; found again in any letter case
  // before and after they are merged into the sorted list.
  TFastMemIniFile ini("");
  ini.SetText("[Nodes5]\r\nK=file\r\n");
  std::vector<std::string> names;
  for (int i = 999; i >= 0; i -= 7)
    names.push_back("Nodes" + std::to_string(i) + " Object" + std::to_string(i % 3));
  for (const std::string& name : names) ini.WriteString(name, "K", name);
  for (const std::string& name : names) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ini.ReadString(upper, "K", "none"), name);
  }
  std::vector<std::string> sections;
  ini.ReadSections(sections);  // merges
  ASSERT_EQ(sections.size(), names.size() + 1);
  for (size_t i = 1; i < sections.size(); ++i) EXPECT_LT(IniCompareNames(sections[i - 1], sections[i]), 0);
  for (const std::string& name : names) EXPECT_EQ(ini.ReadString(name, "K", "none"), name);
  EXPECT_EQ(ini.ReadString("nodes5", "K", "none"), "file");
}

}  // namespace
