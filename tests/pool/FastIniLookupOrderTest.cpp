// Section lookups in any order, including the walk through a file in order that takes the section
// after the last one found, give the first section of each name.
#include <gtest/gtest.h>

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

}  // namespace
