/*
 * Checks the message, caption, count and geometry helpers reached through ksUtils() with
 * table-driven cases.
 */
#include "pool/kestroUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(kestroUtils, EndSentence) {
  struct Case {
    std::string text, result;
  };
  // A period is added unless the last non-blank character is '.', '!', '?' or ')'; trailing blanks
  // stay and the period follows them, while empty text gives ".".
  const Case cases[] = {
      {"Can't find item", "Can't find item."},
      {"Stop!  ", "Stop!  "},
      {"Done (twice)", "Done (twice)"},
      {"Really?", "Really?"},
      {"Saved.\r\n", "Saved.\r\n"},
      {"\t Ends here.", "\t Ends here."},
      {"Trailing blank ", "Trailing blank ."},
      {"", "."},
      {"   ", "   ."},
      {"Colon:", "Colon:."},
  };
  for (const Case& c : cases) EXPECT_EQ(ksUtils().EndSentence(c.text), c.result) << c.text;
  EXPECT_EQ(ksUtils().LastChar(""), '\0');
  EXPECT_EQ(ksUtils().LastChar("ab"), 'b');
}

TEST(kestroUtils, PlainCaption) {
  struct Case {
    std::string caption, plain;
  };
  // Single '&' marks are dropped, "&&" leaves one '&', every "..." is removed wherever it stands,
  // and outer spaces are trimmed.
  const Case cases[] = {
      {"&Save As...", "Save As"},
      {"R&&D", "R&D"},
      {"Edit &Anchors...", "Edit Anchors"},
      {"  &Run  ", "Run"},
      {"Dots...in...", "Dotsin"},
      {"", ""},
      {"&", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ksUtils().PlainCaption(c.caption), c.plain) << c.caption;
}

TEST(kestroUtils, PluralS) {
  EXPECT_EQ(ksUtils().PluralS(0), "s");
  EXPECT_EQ(ksUtils().PluralS(1), "");
  EXPECT_EQ(ksUtils().PluralS(2), "s");
  // Only 1 gets no "s"; zero and negative counts are plural.
  EXPECT_EQ(ksUtils().PluralS(-1), "s");
}

TEST(kestroUtils, OrderCorners) {
  vl::Point topLeft, bottomRight;
  // Corners are ordered per axis, so any two opposite points give the top-left and bottom-right.
  ksUtils().OrderCorners(ksUtils().MakePoint(5, -2), {-3, 7}, topLeft, bottomRight);
  EXPECT_EQ(topLeft, (vl::Point{-3, -2}));
  EXPECT_EQ(bottomRight, (vl::Point{5, 7}));
  EXPECT_NO_THROW(ksUtils().TestOrderCorners());
}

TEST(kestroUtils, PointInRectExcludesRightAndBottom) {
  const vl::Rect r{10, 20, 30, 40};
  struct Case {
    vl::Point p;
    bool inside;
  };
  // Points at x 30 or y 40 fall outside while 29,39 is inside; a default Rect contains nothing.
  const Case cases[] = {{{10, 20}, true},  {{29, 39}, true}, {{30, 25}, false},
                        {{15, 40}, false}, {{9, 25}, false}, {{15, 19}, false}};
  for (const Case& c : cases) EXPECT_EQ(ksUtils().PointInRect(c.p, r), c.inside) << c.p.X << "," << c.p.Y;
  EXPECT_FALSE(ksUtils().PointInRect({0, 0}, vl::Rect{}));
}

}  // namespace
