#include "pool/FastIniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "pool/Exceptions.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The bytes UpdateFile would write for an INI parsed from `text`.
std::string Reparsed(const std::string& text) {
  // An empty file name gives an empty INI (see MissingFileOrEmptyNameIsAnEmptyIni), so the result
  // depends only on `text`.
  TFastMemIniFile ini("");
  ini.SetText(text);
  return ini.GetText();
}

// ReadSections reports sections in their sorted written order, e.g. "a" before "B" in
// ListsSectionsNamesAndValues.
std::vector<std::string> SectionNames(const TFastMemIniFile& ini) {
  std::vector<std::string> names;
  ini.ReadSections(names);
  return names;
}

// The checked-in fixtures of this file. Beside VL_TEST_DATA, the source tree itself is a fallback,
// so the test also finds them when run outside CTest.
fs::path IniFixtures() {
  const fs::path configured = vl::test::DataDir() / "ini";
  // Relative to this source file: tests/pool/… goes up two levels to tests, then into
  // tests/data/ini.
  if (fs::exists(configured)) return configured;
  return fs::path(__FILE__).parent_path().parent_path() / "data" / "ini";
}

std::vector<std::string> FolderEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // directory_iterator yields entries in no fixed order, so sorting is needed before comparing
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// ---- Parsing and writing back ----

struct ParseCase {
  // Used both as the printed description and as the source of the generated test name.
  const char* what;
  std::string input;
  std::string written;
};

// gtest finds this overload for the parameter type, so a failing case is labelled by its
// description instead of a dump of its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.what;
}

class ParseRules : public ::testing::TestWithParam<ParseCase> {};

// Test names from the case descriptions: letters and digits kept, everything else joined by "_".
std::string CaseName(const ::testing::TestParamInfo<ParseCase>& info) {
  std::string name;
  // Example: "CR, LF and CRLF each end a line" becomes "CR_LF_and_CRLF_each_end_a_line". The comma
  // and the following blank collapse into one "_", and leading separators are skipped while the
  // name is empty. gtest needs the names to be unique, so two descriptions must not reduce to the
  // same text.
  for (const char* c = info.param.what; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += *c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

TEST_P(ParseRules, WritesBackExactBytes) {
  const ParseCase& c = GetParam();
  // The first check is the normalization from free-form input. The second proves that the output
  // is already in normal form.
  EXPECT_EQ(Reparsed(c.input), c.written) << c.what;
  // Writing is a fixed point: what was written reads back to the same bytes.
  EXPECT_EQ(Reparsed(c.written), c.written) << c.what;
}

// The NUL case uses an s-literal so the std::string keeps the bytes after the NUL. The BOM case
// shows that "\xEF\xBB\xBF[A]" is not a header, so it and k=v fall before the first header and are
// dropped, leaving only [B]. A line that is not a header and has no "=" becomes an entry with an
// empty name, written as "=" plus the line.
INSTANTIATE_TEST_SUITE_P(
    FastIniFile, ParseRules,
    ::testing::Values(
        ParseCase{"empty text", "", ""},
        ParseCase{"lines before the first header are dropped", "junk\r\nk=0\r\n[A]\r\nk=v\r\n",
                  "[A]\r\nk=v\r\n\r\n"},
        ParseCase{"comments and empty lines are dropped", "[A]\r\n;note=1\r\n\r\nk=v\r\n\r\n\r\n;end",
                  "[A]\r\nk=v\r\n\r\n"},
        ParseCase{"CR, LF and CRLF each end a line", "[A]\ra=1\nb=2\r\nc=3",
                  "[A]\r\na=1\r\nb=2\r\nc=3\r\n\r\n"},
        ParseCase{"LF CR is two line ends", "[A]\n\ra=1\n\rb=2\n\r", "[A]\r\na=1\r\nb=2\r\n\r\n"},
        ParseCase{"text ends at the first NUL", "[A]\r\na=1\0[B]\r\nb=2\r\n"s, "[A]\r\na=1\r\n\r\n"},
        ParseCase{"section without entries", "[A]", "[A]\r\n\r\n"},
        ParseCase{"empty section name", "[]\r\nk=v", "[]\r\nk=v\r\n\r\n"},
        ParseCase{"blanks inside brackets belong to the name", "[ A ]\r\nk=v", "[ A ]\r\nk=v\r\n\r\n"},
        ParseCase{"a leading blank makes no header", "[A]\r\n [B]\r\n", "[A]\r\n= [B]\r\n\r\n"},
        ParseCase{"a trailing blank makes no header", "[A]\r\n[B] \r\n", "[A]\r\n=[B] \r\n\r\n"},
        ParseCase{"a byte-order mark makes no header", "\xEF\xBB\xBF[A]\r\nk=v\r\n[B]\r\n", "[B]\r\n\r\n"},
        ParseCase{"a lone bracket is an entry", "[A]\r\n[\r\n]\r\n", "[A]\r\n=[\r\n=]\r\n\r\n"},
        ParseCase{"a line without = gets one in front", "[A]\r\nplain text\r\n",
                  "[A]\r\n=plain text\r\n\r\n"},
        ParseCase{"blanks around = are kept", "[A]\r\nk = v \r\n", "[A]\r\nk = v \r\n\r\n"},
        ParseCase{"a ; after the first character is data", "[A]\r\n k;=;v\r\n", "[A]\r\n k;=;v\r\n\r\n"},
        ParseCase{"duplicate names and sections in any case are all kept",
                  "[Settings]\r\na=1\r\nA=2\r\n[settings]\r\na=3\r\n",
                  "[Settings]\r\na=1\r\nA=2\r\n\r\n[settings]\r\na=3\r\n\r\n"},
        ParseCase{
            "sections are sorted, entries keep their order",
            "[Nodes2]\r\nz=1\r\na=2\r\n[Nodes10]\r\n[Nodes1 Object0]\r\n[Div]\r\n[.styles]\r\n[Nodes1]\r\n",
            "[.styles]\r\n\r\n[Div]\r\n\r\n[Nodes1]\r\n\r\n[Nodes1 Object0]\r\n\r\n[Nodes10]\r\n\r\n"
            "[Nodes2]\r\nz=1\r\na=2\r\n\r\n"}),
    CaseName);

TEST(FastIniFile, LookupRules) {
  TFastMemIniFile ini("");
  ini.SetText("[Settings]\r\nName=first\r\nNAME=second\r\nk = v\r\nsplit=a=b\r\nplain\r\n");
  // Each row is section, name, expected value. Names match case-insensitively but with their exact
  // bytes, so "k " matches the line "k = v" while "k" does not.
  struct {
    const char* section;
    const char* ident;
    const char* expected;
  } const cases[] = {
      {"Settings", "Name", "first"},  {"SETTINGS", "name", "first"},  // case-insensitive, first wins
      {"Settings", "k ", " v"},       {"Settings", "k", "default"},   // blanks stay part of name and value
      {"Settings", "split", "a=b"},   {"Settings", "", "plain"},      // split at the first "="
      {"Setting", "Name", "default"}, {"Missing", "Name", "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.ident, "default"), c.expected) << c.section << "/" << c.ident;
  }
  // ValueExists and SectionExists use the same case-insensitive, exact-length matching as
  // ReadString.
  EXPECT_TRUE(ini.ValueExists("settings", "NAME"));
  EXPECT_FALSE(ini.ValueExists("settings", "nope"));
  EXPECT_FALSE(ini.ValueExists("nope", "Name"));
  EXPECT_TRUE(ini.SectionExists("SETTINGS"));
  EXPECT_FALSE(ini.SectionExists("Setting"));
}

TEST(FastIniFile, DuplicateSectionLookupFindsTheFirstInTheFile) {
  // Many sections around the duplicates, so the binary search really has to find the first of a run.
  for (int copies : {2, 3, 5}) {
    std::string text;
    // Sections S0..S49 surround the duplicates, so the run of equal names sits in the middle of
    // the sorted list and not at an edge.
    for (int i = 0; i < 50; ++i) text += "[S" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    for (int c = 0; c < copies; ++c)
      text += (c % 2 ? "[dup]" : "[DUP]") + "\r\nk=copy"s + std::to_string(c) + "\r\n";
    TFastMemIniFile ini("");
    ini.SetText(text);
    EXPECT_EQ(ini.ReadString("Dup", "k", ""), "copy0") << copies;
    EXPECT_EQ(ini.ReadString("S17", "k", ""), "17");
    // Only the first section of the run is changed; the later copies keep their values.
    ini.WriteString("dup", "k", "changed");
    std::string expectedRun;
    for (int c = 0; c < copies; ++c) {
      expectedRun += (c % 2 ? "[dup]" : "[DUP]") + "\r\nk="s +
                     (c == 0 ? "changed" : "copy" + std::to_string(c)) + "\r\n\r\n";
    }
    // find is used because the S sections come before and after the run; the run must still be in
    // file order, each section ending with a blank line.
    EXPECT_NE(ini.GetText().find(expectedRun), std::string::npos) << copies;
  }
}

TEST(FastIniFile, DualStringsSplitLinesAndCheckIndexes) {
  TDualStrings entries;
  // AddLine splits at the first "=", so the name is "Name" and the value keeps the second "=".
  entries.AddLine("Name=Value=More");
  entries.AddLine("no equals sign");
  entries.AddLine("=");
  entries.Add("kept=as", "given");
  ASSERT_EQ(entries.Count(), 4);
  EXPECT_EQ(entries.Name(0), "Name");
  EXPECT_EQ(entries.Value(0), "Value=More");
  EXPECT_EQ(entries.Name(1), "");
  EXPECT_EQ(entries.Value(1), "no equals sign");
  EXPECT_EQ(entries.Name(2), "");
  EXPECT_EQ(entries.Value(2), "");
  EXPECT_EQ(entries.IndexOfName("NAME"), 0);
  // Entries 1 and 2 both have an empty name; IndexOfName returns the first.
  EXPECT_EQ(entries.IndexOfName(""), 1);
  EXPECT_EQ(entries.IndexOfName("KEPT=AS"), 3);
  // A prefix does not match: names are compared at full length.
  EXPECT_EQ(entries.IndexOfName("Nam"), -1);
  // Both -1 and Count() (4) are outside the valid range 0..3, so every accessor throws
  // EAssertionFailed instead of reading past the end.
  for (int bad : {-1, 4}) {
    EXPECT_THROW(entries.Name(bad), EAssertionFailed);
    EXPECT_THROW(entries.Value(bad), EAssertionFailed);
    EXPECT_THROW(entries.SetName(bad, "x"), EAssertionFailed);
    EXPECT_THROW(entries.SetValue(bad, "x"), EAssertionFailed);
  }
}

TEST(FastIniFile, ListsSectionsNamesAndValues) {
  TFastMemIniFile ini("");
  ini.SetText("[B]\r\nx=1\r\nplain\r\n[a]\r\n");
  EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"a", "B"}));
  std::vector<std::string> list{"stale"};
  // ReadSection replaces the list rather than appending, so "stale" is gone. The nameless "plain"
  // line contributes an empty name.
  ini.ReadSection("b", list);
  EXPECT_EQ(list, (std::vector<std::string>{"x", ""}));
  ini.ReadSectionValues("b", list);
  EXPECT_EQ(list, (std::vector<std::string>{"x=1", "=plain"}));
  // A missing section clears the list instead of leaving the earlier result.
  ini.ReadSection("missing", list);
  EXPECT_TRUE(list.empty());
}

// ---- Writing ----

TEST(FastIniFile, WriteStringRules) {
  TFastMemIniFile ini("");
  ini.SetText("[Nodes1]\r\nKind=5\r\nkind=6\r\n[Nodes2]\r\n");
  // The first matching entry takes the written name's case as well ("KIND"); the second entry
  // "kind=6" is untouched.
  ini.WriteString("NODES1", "KIND", "10");     // first entry: name and value replaced
  ini.WriteString("Nodes1", "Path", "a.jpg");  // appended
  ini.WriteString("Nodes1", "x=y", "z");       // split again at the first "="
  ini.WriteString("Nodes10", "Kind", "6");     // new section at its sorted place
  // "." (0x2E) sorts before digits and letters. An empty name and value are written as a bare "=".
  ini.WriteString(".styles", "", "");          // before every letter and digit
  // Sections compare byte by byte, so "Nodes1" < "Nodes10" < "Nodes2".
  EXPECT_EQ(ini.GetText(),
            "[.styles]\r\n=\r\n\r\n"
            "[Nodes1]\r\nKIND=10\r\nkind=6\r\nPath=a.jpg\r\nx=y=z\r\n\r\n"
            "[Nodes10]\r\nKind=6\r\n\r\n"
            "[Nodes2]\r\n\r\n");
  EXPECT_EQ(ini.ReadString("Nodes1", "x", ""), "y=z");
}

TEST(FastIniFile, WrittenSectionsKeepTheirOrder) {
  TFastMemIniFile ini("");
  const std::vector<std::string> order = {
      ".styles",        ".styles.ElemStyle1", "Div",     "Nodes",  "Nodes1",
      "Nodes1 Object0", "Nodes1 Object1",     "Nodes10", "Nodes2", "Paths",
      "Settings"};
  // Writing in reverse means each new section has to be inserted before all existing ones, which
  // exercises insertion at the front.
  for (auto it = order.rbegin(); it != order.rend(); ++it) ini.WriteString(*it, "k", "v");
  EXPECT_EQ(SectionNames(ini), order);
}

TEST(FastIniFile, WriteStringRefusesLineBreaksAndNul) {
  struct {
    std::string section, ident, value;
    const char* what;
  } const cases[] = {
      {"A\r\n[B]", "k", "v", "section name"}, {"A", "k\n", "v", "entry name"},
      {"A", "k", "v\r[Injected]", "value"},   {"A", "k", "v\0tail"s, "value"},
      {"A\0"s, "k", "v", "section name"},
  };
  // The path does not exist; it is only needed so the error messages can be checked for the file
  // name.
  TFastMemIniFile ini("/some/where/show.vlp");
  ini.SetText("[A]\r\nk=old\r\n");
  for (const auto& c : cases) {
    try {
      ini.WriteString(c.section, c.ident, c.value);
      ADD_FAILURE() << "accepted a " << c.what;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("/some/where/show.vlp"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.what), std::string::npos) << e.Message();
      // "\r\n"s + '\0' is a three-character set; the message must contain none of them, so refused
      // text is not copied into it raw.
      EXPECT_EQ(e.Message().find_first_of("\r\n"s + '\0'), std::string::npos) << "message stays one line";
    }
  }
  // No refused write changed anything, not even by adding a section.
  EXPECT_EQ(ini.GetText(), "[A]\r\nk=old\r\n\r\n");
}

// ---- Typed values ----

TEST(FastIniFile, ReadIntegerTable) {
  // Rows with -99 must be rejected and fall back to the default. Hex accepts the prefixes 0x, $ or
  // x, allows leading zeros, and wraps at 32 bits ($FFFFFFFF gives -1). Nine significant hex
  // digits, a sign before hex, trailing blanks and decimal values outside int are all rejected.
  struct {
    const char* text;
    int expected;
  } const cases[] = {
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"x1F", 31},
      {"X1F", 31},
      {"$000000001F", 31},
      {"  0x1F", 31},
      {"$FFFFFFFF", -1},
      {"0x80000000", std::numeric_limits<int>::min()},
      {"12", 12},
      {" 12", 12},
      {"+12", 12},
      {"-12", -12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", -99},
      {"-2147483649", -99},
      {"12 ", -99},
      {"", -99},
      {"   ", -99},
      {"0x", -99},
      {"$", -99},
      {"x", -99},
      {"-0x10", -99},
      {"-$10", -99},
      {"+$10", -99},
      {"$100000000", -99},
      {"FF", -99},
      {"1.5", -99},
      {"1e3", -99},
      {"- 1", -99},
      {"+", -99},
      {"True", -99},
      {"0x1G", -99},
  };
  TFastMemIniFile ini("");
  for (const auto& c : cases) {
    // The same entry is overwritten for each row, so each read sees only that row's text.
    ini.WriteString("S", "k", c.text);
    EXPECT_EQ(ini.ReadInteger("S", "k", -99), c.expected) << '"' << c.text << '"';
  }
  // A missing name or a missing section both give the default.
  EXPECT_EQ(ini.ReadInteger("S", "missing", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Missing", "k", 6), 6);
}

// Text that parses as an integer decides the result (nonzero is true, e.g. "0x10"). Any other
// text, including "True", "yes" and "", gives the default.
TEST(FastIniFile, ReadBoolTable) {
  struct {
    const char* text;
    bool withFalseDefault, withTrueDefault;
  } const cases[] = {
      {"1", true, true},     {"-1", true, true},   {"0x10", true, true}, {"0", false, false},
      {"True", false, true}, {"yes", false, true}, {"", false, true},
  };
  TFastMemIniFile ini("");
  for (const auto& c : cases) {
    ini.WriteString("S", "b", c.text);
    EXPECT_EQ(ini.ReadBool("S", "b", false), c.withFalseDefault) << c.text;
    EXPECT_EQ(ini.ReadBool("S", "b", true), c.withTrueDefault) << c.text;
  }
}

TEST(FastIniFile, WriteIntegerAndBoolForms) {
  TFastMemIniFile ini("");
  ini.WriteInteger("S", "neg", -42);
  // INT_MIN must be written in full, without overflowing while it is formatted.
  ini.WriteInteger("S", "min", std::numeric_limits<int>::min());
  ini.WriteInteger("S", "zero", 0);
  ini.WriteBool("S", "t", true);
  ini.WriteBool("S", "f", false);
  EXPECT_EQ(ini.GetText(), "[S]\r\nneg=-42\r\nmin=-2147483648\r\nzero=0\r\nt=1\r\nf=0\r\n\r\n");
}

// Texts WriteFloat must produce. There are at most 15 significant digits, so 1/3 gives
// "0.333333333333333" and 0.1+0.2 rounds to "0.3". The exponent uses "E" with no "+" or leading
// zeros. 123456789012345 is still plain but 1E15 is not, and 0.000012345 is plain but 1.2345E-6 is
// not. -0.0 writes "0".
const struct FloatCase {
  double value;
  const char* text;
} kFloatCases[] = {
    {2.5, "2.5"},
    {100, "100"},
    {1e-6, "1E-6"},
    {1.5e20, "1.5E20"},
    {0, "0"},
    {-0.0, "0"},
    {-0.25, "-0.25"},
    {0.1, "0.1"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},
    {1234567890123456.0, "1.23456789012346E15"},
    {0.00001, "0.00001"},
    {0.000012345, "0.000012345"},
    {0.0000012345, "1.2345E-6"},
    {-1.5e-7, "-1.5E-7"},
    {1e100, "1E100"},
    {0.1 + 0.2, "0.3"},
    {std::numeric_limits<double>::infinity(), "INF"},
    {-std::numeric_limits<double>::infinity(), "-INF"},
};

TEST(FastIniFile, WriteFloatTable) {
  TFastMemIniFile ini("");
  for (const auto& c : kFloatCases) {
    ini.WriteFloat("S", "f", c.value);
    EXPECT_EQ(ini.ReadString("S", "f", ""), c.text) << c.value;
    const double back = ini.ReadFloat("S", "f", -1);
    // inf minus inf is NaN, so EXPECT_NEAR cannot compare infinities; they are compared exactly.
    if (std::isinf(c.value)) {
      EXPECT_EQ(back, c.value);
    } else {
      // The relative tolerance of 1e-14 covers the precision lost to 15 digits. For 0 the
      // tolerance is 0, so 0 must read back exactly.
      EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-14) << c.text;
    }
  }
  // NaN is written as "NAN" but not read back, since NaN never compares equal.
  ini.WriteFloat("S", "nan", std::nan(""));
  EXPECT_EQ(ini.ReadString("S", "nan", ""), "NAN");
}

TEST(FastIniFile, ReadFloatTable) {
  struct {
    const char* text;
    double expected;
  } const cases[] = {
      {"2.5", 2.5},   {"2,5", 2.5},   {" 2.5 ", 2.5},   {"1E-6", 1e-6}, {"1,5E20", 1.5e20},
      {"-3", -3},     {"+3", 3},      {".5", 0.5},      {"5.", 5},      {"1e2", 100},
      {"1.2.3", -99}, {"1,2.3", -99}, {"1,000,5", -99}, {"abc", -99},   {"", -99},
      {"1e", -99},    {"2.5x", -99},  {"+-3", -99},     {"--3", -99},   {"1e999", -99},
  };
  TFastMemIniFile ini("");
  for (const auto& c : cases) {
    ini.WriteString("S", "f", c.text);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", -99), c.expected) << '"' << c.text << '"';
  }
}

// Switches LC_NUMERIC to a locale whose decimal separator is a comma for the test's duration. Uses an
// installed one when there is one, else compiles one into the sandbox with localedef.
class CommaLocale {
 public:
  // The name is copied at once because the string setlocale returns may be overwritten by the next
  // setlocale call.
  CommaLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
      if (Try(name)) return;
    }
    const fs::path dir = vl::test::MakeTempDir("locales");
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // A nonzero exit from localedef still counts if it wrote the LC_NUMERIC file; LOCPATH then
    // makes setlocale look in the temporary folder.
    if (std::system(command.c_str()) == 0 || fs::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC")) {
      setenv("LOCPATH", dir.c_str(), 1);
      Try("de_DE.UTF-8");
    }
  }
  // Restores the saved locale so later tests format numbers as before.
  ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool active() const { return active_; }

 private:
  bool Try(const char* name) {
    if (std::setlocale(LC_NUMERIC, name) == nullptr) return false;
    // A locale that exists but still uses "." does not count as active.
    active_ = std::localeconv()->decimal_point[0] == ',';
    return active_;
  }
  std::string saved_;
  bool active_ = false;
};

TEST(FastIniFile, FloatsIgnoreTheLocale) {
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma available";
  TFastMemIniFile ini("");
  ini.WriteFloat("S", "f", 2.5);
  ini.WriteFloat("S", "g", 1.5e20);
  // Written with "." despite the comma locale, and read back correctly with either separator.
  EXPECT_EQ(ini.GetText(), "[S]\r\nf=2.5\r\ng=1.5E20\r\n\r\n");
  ini.WriteString("S", "comma", "0,25");
  EXPECT_EQ(ini.ReadFloat("S", "f", 0), 2.5);
  EXPECT_EQ(ini.ReadFloat("S", "comma", 0), 0.25);
}

TEST(FastIniFile, DateAndTimeForms) {
  struct {
    TDateTime value;
    const char* date;
    const char* time;
    const char* dateTime;
  } const cases[] = {
      {0, "1899-12-30", "00:00:00", "1899-12-30"},
      {45000, "2023-03-15", "00:00:00", "2023-03-15"},
      {45000.75, "2023-03-15", "18:00:00", "2023-03-15 18:00:00"},
      {45000 + (13 * 3600 + 14 * 60 + 15) / 86400.0, "2023-03-15", "13:14:15", "2023-03-15 13:14:15"},
      {60, "1900-02-28", "00:00:00", "1900-02-28"},
      {61, "1900-03-01", "00:00:00", "1900-03-01"},
      {-1.25, "1899-12-29", "06:00:00", "1899-12-29 06:00:00"},
      {2958465, "9999-12-31", "00:00:00", "9999-12-31"},
      {-693593, "0001-01-01", "00:00:00", "0001-01-01"},
  };
  TFastMemIniFile ini("");
  for (const auto& c : cases) {
    ini.WriteDate("S", "d", c.value);
    ini.WriteTime("S", "t", c.value);
    ini.WriteDateTime("S", "dt", c.value);
    EXPECT_EQ(ini.ReadString("S", "d", ""), c.date);
    EXPECT_EQ(ini.ReadString("S", "t", ""), c.time);
    EXPECT_EQ(ini.ReadString("S", "dt", ""), c.dateTime);
    // ReadDate gives only the whole days, ReadTime only the unsigned fraction, and ReadDateTime
    // the whole value.
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "d", 1), std::trunc(c.value));
    EXPECT_NEAR(ini.ReadTime("S", "t", 1), std::fabs(c.value - std::trunc(c.value)), 1e-9);
    EXPECT_NEAR(ini.ReadDateTime("S", "dt", 1), c.value, 1e-9) << c.dateTime;
  }
}

TEST(FastIniFile, UnreadableDatesAndTimesGiveTheDefault) {
  // Only exact yyyy-mm-dd dates are read. Invalid days, other layouts, an attached time and year
  // 0000 give the default.
  const char* badDates[] = {"2023-02-29",          "2023-13-01", "15.03.2023",
                            "2023-03-15 10:00:00", "",           "0000-01-01"};
  const char* badTimes[] = {"24:00:00", "12:60", "12", "12:00:00 PM", "2023-03-15"};
  const char* badDateTimes[] = {"2023-03-15T10:00:00", "2023-03-15 25:00", "2023-03-15  10:00", "yesterday"};
  TFastMemIniFile ini("");
  for (const char* text : badDates) {
    ini.WriteString("S", "k", text);
    EXPECT_EQ(ini.ReadDate("S", "k", -7), -7) << text;
  }
  for (const char* text : badTimes) {
    ini.WriteString("S", "k", text);
    EXPECT_EQ(ini.ReadTime("S", "k", -7), -7) << text;
  }
  for (const char* text : badDateTimes) {
    ini.WriteString("S", "k", text);
    EXPECT_EQ(ini.ReadDateTime("S", "k", -7), -7) << text;
  }
  // ReadDateTime also accepts a time alone, giving the fraction of a day: 12:30 is 12.5/24.
  ini.WriteString("S", "k", "12:30");
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "k", -7), 12.5 / 24);
}

TEST(FastIniFile, DatesOutsideTheCalendarAreRefused) {
  TFastMemIniFile ini("dates.ini");
  // NaN, and values beyond the calendar range of -693593..2958465 (0001-01-01..9999-12-31), must
  // throw instead of being written.
  for (double value : {std::nan(""), 1e300, -1e9, 3e6}) {
    EXPECT_THROW(ini.WriteDate("S", "d", value), EConvertError) << value;
    EXPECT_THROW(ini.WriteDateTime("S", "d", value), EConvertError) << value;
  }
  // The failed writes did not create the section.
  EXPECT_FALSE(ini.SectionExists("S"));
}

// ---- Files ----

TEST(FastIniFile, LoadsAndWritesFilesByteExact) {
  const fs::path file = vl::test::MakeTempDir("ini") / "show.vlp";
  // Mixed line ends, a leading comment, a blank line and a line without "=" are all normalized in
  // the written file.
  vl::test::WriteFileBytes(file, "; made by hand\n[Settings]\nTitle=My show\n\n[Nodes1]\r\nKind=5\rPath\n");
  TFastMemIniFile ini(file.string());
  EXPECT_EQ(ini.ReadString("settings", "title", ""), "My show");
  ini.WriteInteger("Nodes1", "Kind", 6);
  ini.UpdateFile();
  EXPECT_EQ(vl::test::ReadFileBytes(file),
            "[Nodes1]\r\nKind=6\r\n=Path\r\n\r\n[Settings]\r\nTitle=My show\r\n\r\n");
  // A second UpdateFile and a fresh load both reproduce the same bytes.
  ini.UpdateFile();  // any number of times
  EXPECT_EQ(TFastMemIniFile(file.string()).GetText(), ini.GetText());
}

TEST(FastIniFile, HandEditedFileComesBackInTheWrittenForm) {
  const fs::path file = vl::test::MakeTempDir("ini") / "show.vlp";
  // The fixture is copied so UpdateFile cannot change the checked-in file.
  fs::copy_file(IniFixtures() / "hand-edited.ini", file);
  TFastMemIniFile ini(file.string());
  EXPECT_EQ(ini.ReadString("SETTINGS", "Title", ""), "Summer 2026");  // the first of two sections
  EXPECT_EQ(ini.ReadInteger("Nodes1 Object0", "Left", 0), 31);
  EXPECT_EQ(ini.ReadFloat("Nodes2", "Duration", 0), 2.5);
  EXPECT_FALSE(ini.ReadBool("Settings", "Loop", false));  // the name is "Loop " with its blank
  EXPECT_FALSE(ini.SectionExists("Ignored"));
  ini.UpdateFile();
  EXPECT_EQ(vl::test::ReadFileBytes(file),
            vl::test::ReadFileBytes(IniFixtures() / "hand-edited.expected.ini"));
}

TEST(FastIniFile, MissingFileOrEmptyNameIsAnEmptyIni) {
  const fs::path dir = vl::test::MakeTempDir("ini");
  // A missing file and a file in a missing folder both load as empty without throwing.
  for (const std::string& name : {""s, (dir / "missing.ini").string(), (dir / "no" / "such.ini").string()}) {
    TFastMemIniFile ini(name);
    EXPECT_EQ(ini.GetText(), "") << name;
  }
}

TEST(FastIniFile, ClearedFileIsWrittenAsZeroBytes) {
  const fs::path file = vl::test::MakeTempDir("ini") / "GlobalDefaults.dat";
  vl::test::WriteFileBytes(file, "[A]\r\nk=v\r\n");
  TFastMemIniFile ini(file.string());
  ini.Clear();
  EXPECT_FALSE(ini.SectionExists("A"));
  ini.UpdateFile();
  // An empty INI writes zero bytes, with no trailing line break.
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(FastIniFile, UnreadableFileRaisesOpenErrorNamingIt) {
  // Tests run as root, so permission bits cannot make a file unreadable; a folder and a named pipe
  // (which must not block the reader) stand in for files that exist but cannot be read.
  const fs::path dir = vl::test::MakeTempDir("ini");
  fs::create_directory(dir / "folder.vlp");
  ASSERT_EQ(::mkfifo((dir / "pipe.vlp").c_str(), 0600), 0);
  // Both paths must make the constructor throw EFOpenError naming the path.
  for (const fs::path& path : {dir / "folder.vlp", dir / "pipe.vlp"}) {
    try {
      TFastMemIniFile ini(path.string());
      ADD_FAILURE() << "read " << path;
    } catch (const EFOpenError& e) {
      EXPECT_NE(e.Message().find(path.string()), std::string::npos) << e.Message();
    }
  }
}

TEST(FastIniFile, UnwritableFileRaisesCreateErrorAndKeepsTheContent) {
  const fs::path dir = vl::test::MakeTempDir("ini");
  vl::test::WriteFileBytes(dir / "plain-file", "not a folder");
  // The three targets lie under a regular file, under a missing folder, or are a path that becomes
  // a folder after loading.
  const fs::path targets[] = {dir / "plain-file" / "show.vlp", dir / "missing-folder" / "show.vlp",
                              dir / "became-a-folder"};
  for (const fs::path& target : targets) {
    TFastMemIniFile ini(target.string());
    ini.WriteString("A", "k", "v");
    if (target.filename() == "became-a-folder") fs::create_directory(target);
    try {
      ini.UpdateFile();
      ADD_FAILURE() << "wrote " << target;
    } catch (const EFCreateError& e) {
      EXPECT_NE(e.Message().find(target.string()), std::string::npos) << e.Message();
    }
    // A failed UpdateFile leaves the in-memory content unchanged.
    EXPECT_EQ(ini.GetText(), "[A]\r\nk=v\r\n\r\n");
  }
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"became-a-folder", "plain-file"}))
      << "no temporary file left";
  // Nothing was created inside the folder that replaced the target.
  EXPECT_TRUE(fs::is_empty(dir / "became-a-folder"));
}

TEST(FastIniFile, UpdateFileReplacesAtomically) {
  const fs::path dir = vl::test::MakeTempDir("ini");
  const fs::path file = dir / "show.vlp";
  vl::test::WriteFileBytes(file, "[Old]\r\n");
  // owner_read|owner_write|group_read is 0600|0040 = 0640, a mode that differs from a default new
  // file so that copying it can be checked.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                  fs::perm_options::replace);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  TFastMemIniFile ini(file.string());
  ini.Clear();
  ini.WriteString("New", "k", "v");
  ini.UpdateFile();

  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // A changed inode shows the file was replaced rather than rewritten in place.
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file was renamed into place";
  EXPECT_EQ(after.st_mode & 07777, 0640u) << "the old file's permissions are kept";
  EXPECT_EQ(vl::test::ReadFileBytes(file), "[New]\r\nk=v\r\n\r\n");
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"show.vlp"})) << "no temporary file left";
}

TEST(FastIniFile, UpdateFileThroughASymlinkReplacesItsTarget) {
  const fs::path dir = vl::test::MakeTempDir("ini");
  vl::test::WriteFileBytes(dir / "real.ini", "[A]\r\n");
  fs::create_symlink("real.ini", dir / "link.ini");
  TFastMemIniFile ini((dir / "link.ini").string());
  ini.WriteString("A", "k", "v");
  ini.UpdateFile();
  // The link must survive as a link, with the new content written to real.ini.
  EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
  EXPECT_EQ(vl::test::ReadFileBytes(dir / "real.ini"), "[A]\r\nk=v\r\n\r\n");
}

}  // namespace
