/*
 * Pins the behaviour of the kestroStrings path, text, integer and display-text helpers with
 * table-driven gtest cases, each loop streaming the failing input so a broken case names itself.
 * Cases cover both path separators, empty and out-of-range input, doubles beyond int range and
 * bytes that are not valid UTF-8. The tests share no state and can run in any order.
 */
#include "pool/kestroStrings.h"

#include <gtest/gtest.h>

#include <QString>
#include <climits>
#include <cmath>

namespace {

TEST(kestroStrings, PathParts) {
  struct Case {
    std::string path, noExt, beforeFirstDot;
  };
  // Backslash and slash both count as separators, and a dot in a folder name such as "dir.d" is
  // ignored; a leading dot leaves an empty name, as ".hidden" shows.
  const Case cases[] = {
      {"/shows/a.b.jpg", "a.b", "a"},
      {"C:\\Shows\\Trip.2001.bmp", "Trip.2001", "Trip"},
      {"mixed\\dir/name.txt", "name", "name"},
      {"dir.d/noext", "noext", "noext"},
      {"name.", "name", "name"},
      {".hidden", "", ""},
      {"", "", ""},
      {"folder/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameNoExt(c.path), c.noExt) << c.path;
    EXPECT_EQ(FileNameBeforeFirstDot(c.path), c.beforeFirstDot) << c.path;
  }
  // TextBeforeFirstDot works on the whole text rather than the file name, so the dot in the folder
  // "a.b" cuts the path to "C:\\a".
  EXPECT_EQ(TextBeforeFirstDot("C:\\a.b\\c.jpg"), "C:\\a");
  EXPECT_EQ(TextBeforeFirstDot("no dot"), "no dot");
}

TEST(kestroStrings, TextBeforeLastAndReverse) {
  EXPECT_EQ(TextBeforeLast("a\\b\\c", '\\'), "a\\b");
  EXPECT_EQ(TextBeforeLast("abc", '\\'), "abc");
  EXPECT_EQ(TextBeforeLast("", '/'), "");
  // With the separator at index 0, nothing precedes it, so the result is empty rather than the
  // input.
  EXPECT_EQ(TextBeforeLast("/x", '/'), "");
  EXPECT_EQ(ReverseStr("abc"), "cba");
  EXPECT_EQ(ReverseStr(""), "");
}

TEST(kestroStrings, CharacterAccessOutOfRange) {
  const std::string text = "ab";
  EXPECT_EQ(CharAt(1, text), 'b');
  // INT_MIN and INT_MAX check that comparing an int index with the text's size neither wraps nor
  // overflows.
  for (const int index : {-1, 2, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(IndexInRange(index, text)) << index;
    EXPECT_EQ(CharAt(index, text), '\0') << index;
    EXPECT_FALSE(CharAtIs('a', index, text)) << index;
  }
  EXPECT_TRUE(CharAtIs('a', 0, text));
  EXPECT_FALSE(CharAtIs('b', 0, text));
  EXPECT_FALSE(IndexInRange(0, ""));
}

TEST(kestroStrings, ReadTokenWalksAFilter) {
  const std::string filter = "Pictures|*.jpg;*.bmp||All|*.*";
  std::size_t pos = 0;
  std::vector<std::string> tokens;
  // ReadToken leaves pos on the delimiter or at the end, and the caller steps past it; this is how
  // "||" yields an empty token.
  while (pos < filter.size()) {
    tokens.push_back(ReadToken('|', pos, filter));
    if (pos < filter.size()) {
      EXPECT_EQ(filter[pos], '|');
      ++pos;
    }
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"Pictures", "*.jpg;*.bmp", "", "All", "*.*"}));
  EXPECT_EQ(pos, filter.size());

  // A start past the text yields an empty token and clamps pos to the size.
  std::size_t beyond = 100;
  EXPECT_EQ(ReadToken('|', beyond, filter), "");
  EXPECT_EQ(beyond, filter.size());
}

TEST(kestroStrings, CollapseBackslashes) {
  EXPECT_EQ(CollapseBackslashes("Software\\\\kestro\\\\\\Vellumark\\Forms"),
            "Software\\kestro\\Vellumark\\Forms");
  // Runs of slashes collapse as well, and the leading double backslash of a share becomes one.
  EXPECT_EQ(CollapseBackslashes("\\\\share\\x"), "\\share\\x");
  EXPECT_EQ(CollapseBackslashes("/opt//vl///Data/"), "/opt/vl/Data/");
  EXPECT_EQ(CollapseBackslashes(""), "");
}

TEST(kestroStrings, ReplaceAll) {
  struct Case {
    std::string text, find, replacement, result;
  };
  // Matches do not overlap, so "aaaa" with "aa" gives "bb"; an empty find string leaves the text
  // unchanged.
  const Case cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},                            // inserted text is not scanned again
      {"abcabc", "bc", "", "aa"},   {"aAa", "A", "x", "axa"},  // case-sensitive
      {"abc", "", "x", "abc"},      {"", "a", "b", ""},       {"aaaa", "aa", "b", "bb"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.result) << c.text;
}

TEST(kestroStrings, PathToFileUrl) {
  EXPECT_EQ(PathToFileUrl("C:\\Shows\\a.jpg"), "file:///C|/Shows/a.jpg");
  EXPECT_EQ(PathToFileUrl("/home/u/show/index.html"), "file:///home/u/show/index.html");
  // Space, '#', '?', '%' and each byte of a multi-byte character are percent-encoded; a relative
  // path gets a prefix, so only its two ends are checked.
  EXPECT_EQ(PathToFileUrl("/a b/#1?.html"), "file:///a%20b/%231%3F.html");
  EXPECT_EQ(PathToFileUrl("/100%/\xC3\xA9.html"), "file:///100%25/%C3%A9.html");
  const std::string relative = PathToFileUrl("page.html");
  EXPECT_TRUE(relative.starts_with("file:///")) << relative;
  EXPECT_TRUE(relative.ends_with("/page.html")) << relative;
}

TEST(kestroStrings, DroppingAndStripping) {
  EXPECT_EQ(StripTrailingBackslash("C:\\Shows\\"), "C:\\Shows");
  // Only one trailing separator is removed, and a slash counts as one.
  EXPECT_EQ(StripTrailingBackslash("/shows//"), "/shows/");
  EXPECT_EQ(StripTrailingBackslash("/shows"), "/shows");
  EXPECT_EQ(StripTrailingBackslash(""), "");
  struct Case {
    int n;
    std::string first, last;
  };
  // Counts past the length give an empty string, and negative counts leave the text whole.
  const Case cases[] = {
      {0, "abcd", "abcd"}, {1, "bcd", "abc"}, {4, "", ""}, {9, "", ""}, {-2, "abcd", "abcd"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DropFirstChars("abcd", c.n), c.first) << c.n;
    EXPECT_EQ(DropLastChars("abcd", c.n), c.last) << c.n;
  }
}

TEST(kestroStrings, IntegerHelpers) {
  EXPECT_EQ(CenterOffset(3, 10), 4);
  EXPECT_EQ(CenterOffset(10, 3), -4);
  EXPECT_EQ(CenterOffset(-3, 10), 6);  // div truncates toward zero
  struct Case {
    int a, b, ceil;
  };
  // DivCeil rounds toward positive infinity, so -7/2 gives -3 while 7/2 gives 4.
  const Case cases[] = {{7, 2, 4}, {8, 2, 4}, {-7, 2, -3}, {0, 5, 0}, {1, 5, 1}, {-8, 2, -4}};
  for (const Case& c : cases) EXPECT_EQ(DivCeil(c.a, c.b), c.ceil) << c.a << "/" << c.b;
  EXPECT_EQ(IntMin(3, -1), -1);
  EXPECT_EQ(SmallerOf(3, -1), -1);
  EXPECT_EQ(IntMax(3, -1), 3);
  EXPECT_EQ(LargerOf(3, -1), 3);
}

TEST(kestroStrings, RoundHalfEven) {
  struct Case {
    double value;
    int rounded;
  };
  // Ties go to the even neighbour (2.5 to 2, 3.5 to 4, -0.5 to 0); values beyond int and the
  // infinities saturate at INT_MAX or INT_MIN, and NaN gives 0.
  const Case cases[] = {
      {2.5, 2},        {3.5, 4},         {-2.5, -2},  {-3.5, -4},          {0.5, 0},
      {-0.5, 0},       {1.4999, 1},      {1.5001, 2}, {-1.2, -1},          {7.0, 7},
      {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0},    {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(vl::RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(kestroStrings, DisplayTextFallsBackToWindows1252) {
  // Valid UTF-8 is kept; otherwise each byte is read as its Windows-1252 character, as the
  // expected UTF-8 shows.
  EXPECT_EQ(vl::ToDisplayQString("Caf\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9"));
  EXPECT_EQ(vl::ToDisplayQString("Caf\xE9 \x80\x93"),
            QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C"));
  // An embedded NUL does not end the text: all 3 characters arrive.
  EXPECT_EQ(vl::ToDisplayQString(std::string("a\0b", 3)).size(), 3);
  // The way back yields UTF-8, not Windows-1252.
  EXPECT_EQ(vl::FromDisplayQString(QString::fromUtf8("\xE2\x82\xAC")), "\xE2\x82\xAC");
}

}  // namespace
