// The INI rule for names, where names are compared and sorted several bytes at a time: only ASCII letters
// fold, at every place in a name (across the eight-byte steps), and written sections come out in the
// order of the rule even where many names agree in their first bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pool/FastIniFile.h"

namespace {

struct NameCase {
  const char* what;
  std::string a;
  std::string b;
  bool same;
};

std::vector<NameCase> NameCases() {
  std::vector<NameCase> cases = {
      {"empty names", "", "", true},
      {"one letter in two cases", "k", "K", true},
      {"seven bytes", "Nodes12", "nODES12", true},
      {"eight bytes", "Nodes123", "NODES123", true},
      {"a capital in the ninth byte", "Nodes123 Object4", "Nodes123 object4", true},
      {"a capital in the seventeenth byte", "AnchorBottomObjectIdx", "AnchorBottomObjectIDX", true},
      {"a digit that differs in the last byte", "Nodes12 Object1", "Nodes12 Object2", false},
      {"a letter that differs in the ninth byte", "Nodes123 Object4", "Nodes123 Pbject4", false},
      {"lengths that differ", "Left", "Left ", false},
      {"@ is not the capital of `", "a@b", "a`b", false},
      {"[ is not the capital of {", "Nodes[1]", "Nodes{1]", false},
      {"bytes from 0x80 up are not folded", "\xC4rger", "\xE4rger", false},
      {"a byte that differs only in the case bit outside the letters", "x1y", "x\x11y", false},
  };
  // A capital at every place of a 24-byte name folds; a changed byte at every place does not match.
  const std::string base = "abcdefghijklmnopqrstuvwx";
  for (size_t i = 0; i < base.size(); ++i) {
    std::string upper = base, other = base;
    upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
    other[i] = '0';
    cases.push_back({"capital at one place", base, upper, true});
    cases.push_back({"other byte at one place", base, other, false});
  }
  return cases;
}

TEST(FastIniNamesTest, OnlyAsciiLettersFoldAtEveryPlace) {
  for (const NameCase& c : NameCases()) {
    EXPECT_EQ(IniSameName(c.a, c.b), c.same) << c.what << ": \"" << c.a << "\" / \"" << c.b << "\"";
    EXPECT_EQ(IniSameName(c.b, c.a), c.same) << c.what;
    EXPECT_EQ(IniCompareNames(c.a, c.b) == 0, c.same) << c.what;
  }
}

TEST(FastIniNamesTest, SectionsThatAgreeInTheirFirstBytesAreFoundAndWrittenInOrder) {
  // The names a project writes agree by the dozen in their first 8, 16 and more bytes.
  std::vector<std::string> names;
  for (int node : {1, 12, 123, 1234, 12345})
    for (int object : {-1, 0, 1, 10}) {
      std::string name = "Nodes" + std::to_string(node);
      if (object >= 0) name += " Object" + std::to_string(object);
      names.push_back(name);
    }
  names.push_back("Nodes1234 Object1 and a long tail A");
  names.push_back("Nodes1234 Object1 and a long tail b");
  names.push_back("Nodes1234 Object1 and a long tail");
  std::vector<std::string> shuffled = names;
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());

  TFastMemIniFile ini("");
  ini.SetText("[Nodes123 Object0]\r\nK=file\r\n");
  for (const std::string& name : shuffled)
    if (name != "Nodes123 Object0") ini.WriteString(name, "K", name);
  for (const std::string& name : names) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return std::toupper(c); });
    EXPECT_EQ(ini.ReadString(upper, "K", "none"), name == "Nodes123 Object0" ? "file" : name) << name;
  }

  std::vector<std::string> written;
  ini.ReadSections(written);
  ASSERT_EQ(written.size(), names.size());
  for (size_t i = 1; i < written.size(); ++i)
    EXPECT_LT(IniCompareNames(written[i - 1], written[i]), 0) << written[i - 1] << " / " << written[i];
}

}  // namespace
