/*
 * Tests text layout and drawing against real font metrics. LayoutText widths and line counts are
 * compared with TextWidthOf measurements of the same font, covering word breaking, line breaks,
 * tabs and & prefixes. DrawTextRect is checked for measuring without drawing, alignment, exact
 * unblended ink colour and a per-line opaque background.
 */
#include "platform/text/TextLayout.h"

#include <set>

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetrics>

namespace vl {
namespace {

TextFont Arial(int size = 12) {
  TextFont f;
  f.Name = "Arial";
  f.Size = size;
  return f;
}

// Qt's line height for the mapped font, used to predict the heights DrawTextRect reports and
// paints.
int LineHeight(const TextFont& f) {
  return QFontMetrics(MakeQFont(f)).height();
}

TEST(TextLayoutTest, FontsMapToMetricCompatibleFamiliesAt96Dpi) {
  struct Case {
    const char* name;
    const char* family;
  };
  const Case cases[] = {{"Arial", "Liberation Sans"},
                        {"Times New Roman", "Liberation Serif"},
                        {"Courier New", "Liberation Mono"}};
  for (const Case& c : cases) {
    TextFont f;
    f.Name = c.name;
    // 27 points at 96 DPI is 27 * 96 / 72 = 36 pixels, a whole number, so the pixel size can be
    // compared exactly.
    f.Size = 27;
    const QFont q = MakeQFont(f);
    EXPECT_EQ(QFontInfo(q).family().toStdString(), c.family) << c.name;
    EXPECT_EQ(q.pixelSize(), 36) << c.name;  // 27 pt at 96 DPI
  }
}

TEST(TextLayoutTest, WordBreakFillsLinesAndKeepsALongWordWhole) {
  const TextFont f = Arial();
  const int wordWidth = TextWidthOf(f, "word");
  const int twoWords = TextWidthOf(f, "word word");
  // Room for two words but not three.
  TextLayoutResult r = LayoutText(f, "word word word", twoWords + 1, TextWordBreak);
  ASSERT_EQ(r.Lines.size(), 2u);
  EXPECT_EQ(r.Lines[0].Text.toStdString(), "word word");
  EXPECT_EQ(r.Lines[1].Text.toStdString(), "word");
  // MaxWidth is the widest laid-out line, not the width allowed.
  EXPECT_EQ(r.MaxWidth, twoWords);

  // The allowed width fits only "word", so "extraordinarily" must stay whole on its own line,
  // wider than the limit, rather than being split.
  r = LayoutText(f, "extraordinarily x", wordWidth, TextWordBreak);
  ASSERT_EQ(r.Lines.size(), 2u);
  EXPECT_EQ(r.Lines[0].Text.toStdString(), "extraordinarily");
  EXPECT_GT(r.Lines[0].Width, wordWidth);

  // Without word break only line breaks split.
  EXPECT_EQ(LayoutText(f, "word word word", 1, 0).Lines.size(), 1u);
}

TEST(TextLayoutTest, LineBreaksAndEmptyText) {
  const TextFont f = Arial();
  // "\r\n" counts as one break, so four lines come out, not five.
  EXPECT_EQ(LayoutText(f, "a\r\nb\rc\nd", 1000, TextWordBreak).Lines.size(), 4u);
  // Empty text still gives one line, of width zero.
  const TextLayoutResult empty = LayoutText(f, "", 1000, TextWordBreak);
  ASSERT_EQ(empty.Lines.size(), 1u);
  EXPECT_EQ(empty.MaxWidth, 0);
}

TEST(TextLayoutTest, CalcRectMeasuresWithoutDrawing) {
  const TextFont f = Arial();
  Bitmap32 target(200, 100, 0xFF000000u);
  const Bitmap32 before = target;
  // The bottom is far below the text, so the check shows that TextCalcRect shrinks the rectangle
  // to the text: bottom becomes top plus two line heights and right becomes left plus the widest
  // line.
  Rect r{10, 5, 190, 10000};
  const int height = DrawTextRect(&target, f, "one two\nthree", r, TextWordBreak | TextCalcRect, 0xFFFFFFFFu);
  EXPECT_EQ(height, 2 * LineHeight(f));
  EXPECT_EQ(r.Bottom, 5 + 2 * LineHeight(f));
  EXPECT_EQ(r.Right, 10 + TextWidthOf(f, "one two"));
  EXPECT_EQ(target, before);
}

TEST(TextLayoutTest, TabsAndPrefixes) {
  const TextFont f = Arial();
  // A tab stop is eight average character widths, so "a\t" ends at the first stop and only "b"
  // adds to it.
  const int tab = QFontMetrics(MakeQFont(f)).averageCharWidth() * 8;
  EXPECT_EQ(LayoutText(f, "a\tb", 1000, TextExpandTabs | TextNoPrefix).MaxWidth, tab + TextWidthOf(f, "b"));
  // A single & is removed as a prefix marker and && leaves one literal &; TextNoPrefix keeps every
  // &.
  EXPECT_EQ(LayoutText(f, "&File", 1000, 0).MaxWidth, TextWidthOf(f, "File"));
  EXPECT_EQ(LayoutText(f, "&&File", 1000, 0).MaxWidth, TextWidthOf(f, "&File"));
  EXPECT_EQ(LayoutText(f, "&File", 1000, TextNoPrefix).MaxWidth, TextWidthOf(f, "&File"));
}

// Columns that hold a pixel other than the background.
std::pair<int, int> InkColumns(const Bitmap32& b, Color32 background) {
  // With no ink the result stays {width, -1}, which fails both bounds checks below.
  int first = b.Width(), last = -1;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != background) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

TEST(TextLayoutTest, DrawsAlignedGlyphsInTheExactColourOnly) {
  const TextFont f = Arial(20);
  const Color32 back = 0xFF000000u, ink = 0xFF10E020u;
  struct Case {
    unsigned align;
    int minFirst, maxLast;
  };
  const int w = TextWidthOf(f, "Hi");
  // Centred and right-aligned cases allow one pixel of slack for the rounding of (300 - w) / 2.
  const Case cases[] = {
      {0, 0, w}, {TextCenter, (300 - w) / 2 - 1, (300 + w) / 2 + 1}, {TextRight, 300 - w - 1, 300}};
  for (const Case& c : cases) {
    Bitmap32 target(300, 60, back);
    Rect r{0, 0, 300, 60};
    DrawTextRect(&target, f, "Hi", r, TextWordBreak | c.align, ink);
    const auto [first, last] = InkColumns(target, back);
    EXPECT_GE(first, c.minFirst) << c.align;
    EXPECT_LE(last, c.maxLast) << c.align;
    // Every pixel must be exactly the background or the ink: any anti-aliased blend adds a third
    // colour to the set.
    std::set<Color32> colours(target.Bits(), target.Bits() + 300 * 60);
    EXPECT_EQ(colours, (std::set<Color32>{back, ink})) << "anti-aliased pixels with alignment " << c.align;
  }
}

TEST(TextLayoutTest, OpaqueBackgroundCoversEachLineExtent) {
  const TextFont f = Arial(20);
  const Color32 back = 0xFF000000u, ink = 0xFFFFFFFFu, brush = 0xFF0000FFu;
  Bitmap32 target(300, 100, back);
  Rect r{0, 0, 300, 100};
  DrawTextRect(&target, f, "Wide line\nx", r, TextWordBreak, ink, &brush);
  const int lh = LineHeight(f);
  // The brush must fill the first line up to its own width and stop there. The second line is
  // filled only as far as "x", and the row below both lines stays bare.
  EXPECT_EQ(target.Pixel(TextWidthOf(f, "Wide line") - 1, 0), brush);
  EXPECT_EQ(target.Pixel(TextWidthOf(f, "Wide line") + 1, 0), back);
  EXPECT_EQ(target.Pixel(TextWidthOf(f, "x") + 1, lh), back);  // second line is only as wide as "x"
  EXPECT_EQ(target.Pixel(0, 2 * lh), back);
}

}  // namespace
}  // namespace vl
