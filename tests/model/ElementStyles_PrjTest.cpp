/*
 * Tests TElementStyles, a set of per-kind font and wipe styles that is saved to and loaded from
 * INI text. A set falls back to its Parent for kinds without an own style. Styles are built with
 * the Style helper, stored with SetStyle and compared field by field. The INI side goes through
 * the in-memory TFastMemIniFile, so its text can be checked exactly. The cases cover the section
 * layout, the parent chain, malformed input, missing keys, files holding other content, deep
 * copies and the built-in default fonts.
 */
#include "model/ElementStyles_Prj.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

// Builds a standalone style; the kind is cast to the uint8_t that ElementKind holds.
std::unique_ptr<TElementStyle> Style(int kind, const std::string& font, int color, int size, TFontStyles fs,
                                     int wipe) {
  auto s = std::make_unique<TElementStyle>();
  s->ElementKind = static_cast<uint8_t>(kind);
  s->FontName = font;
  s->FontColor = color;
  s->FontSize = size;
  s->FontStyle = fs;
  s->WipeIdx = wipe;
  return s;
}

// Two styles are separate objects, so equality is judged by each stored field.
void ExpectSameStyle(const TElementStyle& a, const TElementStyle& b) {
  EXPECT_EQ(a.ElementKind, b.ElementKind);
  EXPECT_EQ(a.FontName, b.FontName);
  EXPECT_EQ(a.FontColor, b.FontColor);
  EXPECT_EQ(a.FontSize, b.FontSize);
  EXPECT_TRUE(a.FontStyle == b.FontStyle);
  EXPECT_EQ(a.WipeIdx, b.WipeIdx);
}

// The INI content comes only from the given text through SetText.
std::unique_ptr<TFastMemIniFile> IniOf(const std::string& text) {
  auto ini = std::make_unique<TFastMemIniFile>("");
  ini->SetText(text);
  return ini;
}

// Kind 3 is stored before kind 1, yet sections are numbered in kind order: ElemStyle0 holds kind 1
// and ElemStyle1 holds kind 3. Count holds how many there are, and the colour 0x0000FF is written
// as the decimal 255.
TEST(ElementStylesTest, WritesOwnStylesInKindOrderAndReadsThemBack) {
  TElementStyles set;
  set.SetStyle(3, Style(3, "Times New Roman", 0x0000FF, 12, {false, true, false, true}, 4));
  set.SetStyle(1, Style(1, "Courier New", 0, 40, {true, false, true, false}, 1));

  TFastMemIniFile ini("");
  // With set index -1 the section names begin with ".styles", and this prefix argument shows up
  // nowhere in the text.
  set.SaveToIni(ini, "ignored prefix", -1);
  EXPECT_EQ(
      ini.GetText(),
      "[.styles]\r\nCount=2\r\n\r\n"
      "[.styles.ElemStyle0]\r\nElementKind=1\r\nFont.Name=Courier New\r\nFont.Color=0\r\nFont.Size=40\r\n"
      "Font.Style.Bold=1\r\nFont.Style.Italic=0\r\nFont.Style.Underline=1\r\nFont.Style.Strikeout=0\r\n"
      "WipeIdx=1\r\n\r\n"
      "[.styles.ElemStyle1]\r\nElementKind=3\r\nFont.Name=Times New Roman\r\nFont.Color=255\r\n"
      "Font.Size=12\r\nFont.Style.Bold=0\r\nFont.Style.Italic=1\r\nFont.Style.Underline=0\r\n"
      "Font.Style.Strikeout=1\r\nWipeIdx=4\r\n\r\n");

  // Loading the text back restores both styles and finds no own style for kind 2.
  TElementStyles back;
  back.LoadFromIni(ini, "", -1);
  ASSERT_EQ(back.Styles.size(), 2u);
  ExpectSameStyle(*back.FindOwnStyle(1), *set.FindOwnStyle(1));
  ExpectSameStyle(*back.FindOwnStyle(3), *set.FindOwnStyle(3));
  EXPECT_EQ(back.FindOwnStyle(2), nullptr);
}

// GetStyle returns the set's own style when it has one and otherwise asks its Parent. So the
// project resolves kind 1 to the defaults' own object and kind 2 to the override in prefs.
TEST(ElementStylesTest, KindsWithoutOwnStyleComeFromTheParentChain) {
  TElementStyles defaults, prefs, project;
  for (int kind = 1; kind <= 3; ++kind) defaults.SetStyle(kind, Style(kind, "Arial", 0, 10 * kind, {}, 0));
  prefs.Parent = &defaults;
  prefs.SetStyle(2, Style(2, "Verdana", 0, 22, {}, 5));
  project.Parent = &prefs;

  // An INI with no .styles section loads as an empty set rather than failing.
  project.LoadFromIni(*IniOf("[Nodes0]\r\nKind=10\r\n"), "", -1);  // no ".styles" section
  EXPECT_TRUE(project.Styles.empty());
  EXPECT_EQ(project.GetStyle(1), defaults.FindOwnStyle(1));
  EXPECT_EQ(project.GetStyle(2)->FontName, "Verdana");

  // Clearing the override with nullptr exposes the defaults again. Kind 0, and a set with neither
  // a parent nor an own style, fail with EAssertionFailed.
  prefs.SetStyle(2, nullptr);
  EXPECT_EQ(project.GetStyle(2), defaults.FindOwnStyle(2));
  EXPECT_THROW(prefs.GetStyle(0), EAssertionFailed);
  TElementStyles orphan;
  EXPECT_THROW(orphan.GetStyle(1), EAssertionFailed);
}

// Cases for outside input. A later style of the same kind replaces an earlier one, and a huge
// Count is bounded by the sections actually present. Reading stops at the first missing
// ElemStyleN, and a negative or non-numeric Count reads nothing. ElementKind 258 keeps its low
// byte: 258 = 256 + 2, giving kind 2.
TEST(ElementStylesTest, OutsideInputEdgeCases) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::pair<int, std::string>> kindAndFont;  // own styles after reading, in list order
  } cases[] = {
      {"later style of a kind wins",
       "[.styles]\r\nCount=2\r\n[.styles.ElemStyle0]\r\nElementKind=2\r\nFont.Name=First\r\n"
       "[.styles.ElemStyle1]\r\nElementKind=2\r\nFont.Name=Second\r\n",
       {{2, "Second"}}},
      {"count far beyond the sections",
       "[.styles]\r\nCount=2000000000\r\n[.styles.ElemStyle0]\r\nElementKind=1\r\nFont.Name=Only\r\n",
       {{1, "Only"}}},
      {"stops at the first missing section",
       "[.styles]\r\nCount=3\r\n[.styles.ElemStyle0]\r\nElementKind=1\r\nFont.Name=A\r\n"
       "[.styles.ElemStyle2]\r\nElementKind=3\r\nFont.Name=C\r\n",
       {{1, "A"}}},
      {"negative count", "[.styles]\r\nCount=-5\r\n[.styles.ElemStyle0]\r\nElementKind=1\r\n", {}},
      {"count that is no number", "[.styles]\r\nCount=lots\r\n[.styles.ElemStyle0]\r\nElementKind=1\r\n", {}},
      {"kind in the low byte",
       "[.styles]\r\nCount=1\r\n[.styles.ElemStyle0]\r\nElementKind=258\r\n",
       {{2, ""}}},
  };
  for (const auto& c : cases) {
    TElementStyles set;
    const auto start = std::chrono::steady_clock::now();
    set.LoadFromIni(*IniOf(c.text), "", -1);
    // A read bounded by the sections present finishes far below a second, so this fails only if
    // loading walks toward the stated Count.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    ASSERT_EQ(set.Styles.size(), c.kindAndFont.size()) << c.what;
    for (size_t i = 0; i < set.Styles.size(); ++i) {
      EXPECT_EQ(set.Styles[i]->ElementKind, c.kindAndFont[i].first) << c.what;
      EXPECT_EQ(set.Styles[i]->FontName, c.kindAndFont[i].second) << c.what;
    }
  }
}

// Absent keys read as -1 for numbers, false for style flags and empty for the name. An own style
// the file does not mention (kind 1) survives the load.
TEST(ElementStylesTest, MissingKeysReadAsMinusOneFalseOrEmpty) {
  TElementStyles set;
  set.SetStyle(1, Style(1, "Kept", 0, 9, {}, 0));  // own styles the file does not mention stay
  set.LoadFromIni(
      *IniOf("[.styles]\r\nCount=1\r\n[.styles.ElemStyle0]\r\nElementKind=3\r\nFont.Style.Bold=1\r\n"), "",
      -1);
  ASSERT_NE(set.FindOwnStyle(1), nullptr);
  const TElementStyle* footer = set.FindOwnStyle(3);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->FontName, "");
  EXPECT_EQ(footer->FontColor, -1);
  EXPECT_EQ(footer->FontSize, -1);
  EXPECT_EQ(footer->WipeIdx, -1);
  EXPECT_TRUE(footer->FontStyle == (TFontStyles{true, false, false, false}));
}

// SaveToFile merges into the existing file, keeping the [Other] section, and leaves Ini null
// afterwards. A set index n gives sections named n.styles and n.styles.ElemStyleK.
TEST(ElementStylesTest, FilesKeepOtherContentAndIndexedSetsHaveTheirOwnSection) {
  const std::string file = (vl::test::MakeTempDir() / "PrefsElementStyles.DAT").string();
  WriteFileBytes(file, "[Other]\r\nKey=1\r\n");
  TElementStyles set;
  set.SetStyle(2, Style(2, "Times New Roman", 0, 20, {}, 0));
  set.SaveToFile(file);
  EXPECT_EQ(set.Ini, nullptr);
  const std::string text = ReadFileBytes(file);
  EXPECT_NE(text.find("[Other]\r\nKey=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("[.styles]\r\nCount=1\r\n"), std::string::npos);

  TElementStyles back;
  back.LoadFromFile(file);
  ASSERT_NE(back.FindOwnStyle(2), nullptr);
  EXPECT_EQ(back.FindOwnStyle(2)->FontName, "Times New Roman");

  EXPECT_EQ(set.SectionName(4), "4.styles");
  TFastMemIniFile ini("");
  set.SaveToIni(ini, "", 4);
  EXPECT_TRUE(ini.SectionExists("4.styles.ElemStyle0"));
}

// AssignFrom drops the target's own styles, takes the source's Parent and copies each style into a
// new object, so later edits to the source do not reach the target.
TEST(ElementStylesTest, AssignFromCopiesOwnStylesAndParent) {
  TElementStyles parent, source, target;
  source.Parent = &parent;
  source.SetStyle(1, Style(1, "Courier New", 5, 40, {true, false, false, false}, 2));
  target.SetStyle(3, Style(3, "Dropped", 0, 1, {}, 0));
  target.AssignFrom(source);
  EXPECT_EQ(target.Parent, &parent);
  ASSERT_EQ(target.Styles.size(), 1u);
  EXPECT_NE(target.Styles[0].get(), source.Styles[0].get());
  ExpectSameStyle(*target.Styles[0], *source.Styles[0]);
  source.FindOwnStyle(1)->FontSize = 8;
  EXPECT_EQ(target.FindOwnStyle(1)->FontSize, 40);
}

// Kinds 1 to 3 default to Arial at 30, 10 and 15 points. Kinds 0 and 4 raise EProgError, and its
// message must contain the given code.
TEST(ElementStylesTest, DefaultFontsOfTheKinds) {
  const int sizes[] = {30, 10, 15};
  for (int kind = 1; kind <= 3; ++kind) {
    const QFont font = GetElementParentFontStyle(kind);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), sizes[kind - 1]);
  }
  for (int kind : {0, 4}) {
    try {
      GetElementParentFontStyle(kind);
      // Reached only when no exception was thrown.
      FAIL() << kind;
    } catch (const EProgError& e) {
      EXPECT_NE(std::string(e.what()).find("A34547681"), std::string::npos);
    }
  }
}

}  // namespace
