/*
 * Tests the text object: how loading its source sizes and wraps the picture, how colours that
 * equal the background are moved, which texts count as plain, and how drawing onto a frame bitmap
 * keys out or mixes the background. Each test adds texts to a TestFrame and calls LoadSource,
 * which renders the Source picture, or SetLevel, which draws onto a frame bitmap. Font styles are
 * read and written through INI text under the stored version set on the frame.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "TestFrame.h"
#include "model/MediaObject_VL.h"
#include "pool/FastIniFile.h"

namespace vl::test {
namespace {

// One line's height from Qt's metrics for the QFont that MakeQFont builds; every expected height
// below is a multiple of it plus margins.
int LineHeight(const TextFont& f) {
  return QFontMetrics(MakeQFont(f)).height();
}

TVLTextObject* AddText(TestFrame& frame, const std::string& text, int width) {
  auto* t = frame.Add<TVLTextObject>(TVLObject::TypeText, nullptr, 0, 0, width, 50);
  t->SetText(text);
  return t;
}

TEST(TextObjectTest, EmptyTextIsOneLineHighAndOnlyTheMarginsWide) {
  TestFrame frame;
  auto* t = AddText(frame, "", 300);
  // Margins of 6 across and 4 down count on both sides: with no text the source is 2 * 6 = 12 wide
  // and one line plus 2 * 4 = 8 high.
  t->SetTVTextExtraWidth(6);
  t->SetTVTextExtraHeight(4);
  t->LoadSource(nullptr);
  ASSERT_NE(t->Source, nullptr);
  EXPECT_EQ(t->Source->Width(), 12);
  EXPECT_EQ(t->Source->Height(), LineHeight(t->Font) + 8);
  EXPECT_EQ(t->Height(), t->Source->Height());  // vertical auto-size is on for texts
  EXPECT_EQ(t->Level, 1);
}

TEST(TextObjectTest, HorizontalAutoSizeFitsASingleLineOnly) {
  TestFrame frame;
  auto* one = AddText(frame, "Hello", 600);
  one->SetHorzAutoSize(true);
  one->LoadSource(nullptr);
  EXPECT_EQ(one->Width(), one->Source->Width());
  EXPECT_LT(one->Width(), 600);

  // Two lines keep the width at 600 even with horizontal auto-size on; the source is exactly two
  // lines high because no margins are set.
  auto* two = AddText(frame, "Hello\nWorld", 600);
  two->SetHorzAutoSize(true);
  two->LoadSource(nullptr);
  EXPECT_EQ(two->Width(), 600);
  EXPECT_EQ(two->Source->Height(), 2 * LineHeight(two->Font));
}

// Sized to its text across, a long line in a narrow box stays one line and the box takes its width: a
// 40-point line in a box 290 wide wrapped into six lines and ran off the frame below.
TEST(TextObjectTest, HorizontalAutoSizeKeepsALongLineOnOneLine) {
  TestFrame frame;
  const std::string line = "Welcome to our summer holiday by the sea";
  auto* t = AddText(frame, line, 290);
  t->Font.Size = 40;
  t->SetHorzAutoSize(true);
  t->LoadSource(nullptr);
  // The line's own width, laid out 100000 wide so it cannot wrap; it must exceed 290 for the case
  // to be the one described above.
  const int lineWidth = LayoutText(t->Font, line, 100000, TextWordBreak).MaxWidth;
  ASSERT_GT(lineWidth, 290);
  EXPECT_EQ(t->Source->Width(), lineWidth);
  EXPECT_EQ(t->Width(), lineWidth);
  EXPECT_EQ(t->Height(), LineHeight(t->Font));
}

TEST(TextObjectTest, WrapsInsideTheMargins) {
  TestFrame frame;
  // The wrap rectangle runs from 15 to 300 - 2 * 15 = 270: 255 pixels.
  auto* t = AddText(frame, "", 300);
  t->SetTVTextExtraWidth(15);
  std::string text;
  for (int i = 0; i < 20; ++i) text += "word ";
  t->SetText(text);
  t->LoadSource(nullptr);
  // The expectation holds only if the object wraps with these three flags at 255 pixels; its
  // source width then adds 15 on each side.
  const TextLayoutResult wrapped =
      LayoutText(t->Font, text, 255, TextWordBreak | TextExpandTabs | TextNoPrefix);
  EXPECT_EQ(t->Source->Width(), 30 + wrapped.MaxWidth);
  EXPECT_EQ(t->Source->Height(), static_cast<int>(wrapped.Lines.size()) * LineHeight(t->Font));
}

// A single word wider than 20 cannot break, so narrowing stops with the source wider than the
// object, and loading still reaches level 1.
TEST(TextObjectTest, AWordWiderThanTheObjectEndsTheNarrowing) {
  TestFrame frame;
  auto* t = AddText(frame, "Incomprehensibilities", 20);
  t->LoadSource(nullptr);
  EXPECT_EQ(t->Level, 1);
  EXPECT_GT(t->Source->Width(), 20);
}

// Words wider than the widest object never fit, however narrow the wrap: the text is laid out at the
// narrowest width at once, one word a line (laid out again for every pixel of the object's width,
// this text took minutes).
TEST(TextObjectTest, WordsWiderThanAWideObjectAreLaidOutAtOnce) {
  TestFrame frame;
  // Forty words of 6400 W each in an object kMaxObjectSize wide: the width is one word's width
  // capped at kMaxObjectSize and the height 40 lines.
  const std::string word(6400, 'W');
  std::string text = word;
  for (int i = 1; i < 40; ++i) text += " " + word;
  auto* t = AddText(frame, text, kMaxObjectSize);
  t->LoadSource(nullptr);
  ASSERT_NE(t->Source, nullptr);
  EXPECT_EQ(t->Source->Width(), std::min(kMaxObjectSize, TextWidthOf(t->Font, word)));
  EXPECT_EQ(t->Source->Height(), 40 * LineHeight(t->Font));
}

TEST(TextObjectTest, ColoursEqualToTheBackgroundAreNudged) {
  struct Case {
    int bkg, box, transparent;
    int expectedBox, expectedTransparent;
  };
  // Background, box and key, then the box and key expected: a colour equal to the background moves
  // by 0x0A in one byte, as 0x000000 to 0x00000A, 0xFFFFFF to 0xF5FFFF and 0x00FF00 to 0x00FF0A; a
  // colour that differs stays.
  const Case cases[] = {
      {0x000000, 0x000000, 0x00FF00, 0x00000A, 0x00FF00},
      {0xFFFFFF, 0xFFFFFF, 0x000000, 0xF5FFFF, 0x000000},
      {0x00FF00, 0x000000, 0x00FF00, 0x000000, 0x00FF0A},
  };
  for (const Case& c : cases) {
    TestFrame frame;
    auto* t = AddText(frame, "x", 100);
    t->SetBkgColor(c.bkg);
    t->SetTVTextBkgColor(c.box);
    t->SetTransparentColor(c.transparent);
    t->LoadSource(nullptr);
    EXPECT_EQ(t->GetTVTextBkgColor(), c.expectedBox);
    EXPECT_EQ(t->GetTransparentColor(), c.expectedTransparent);
  }
}

TEST(TextObjectTest, FontStylesAndTheStoredTypo) {
  // Only the first two flags make the typo, 0 to 3: {true, true, false, true} gives 3 and {true,
  // false, true, false} gives 1; a typo of 4 fails an assertion.
  EXPECT_EQ(FontStyleToTypo({true, false, true, false}), 1);
  EXPECT_EQ(FontStyleToTypo({true, true, false, true}), 3);
  EXPECT_EQ(FontStyleToTypo({false, true, false, false}), 2);
  EXPECT_EQ(TypoToFontStyle(3), (FontStyles{true, true, false, false}));
  EXPECT_THROW(TypoToFontStyle(4), EAssertionFailed);

  // At stored version 2 the separate Font.Style keys are read; the typo written back is 2, the
  // value {false, true, false, false} maps to, which has no room for the underline.
  TestFrame frame;
  frame.hasProject = true;
  frame.version = 2;
  TFastMemIniFile ini("");
  ini.SetText(
      "[Nodes0 Object0]\nType=4\nWidth=100\nHeight=20\nFont.Style.Italic=1\nFont.Style.Underline=1\n");
  auto o = TVLObject::CreateMediaObjectType(4, &frame);
  o->LoadFromIni(ini, 0, 0);
  auto* t = static_cast<TVLTextObject*>(o.get());
  EXPECT_TRUE(t->Font.Italic);
  EXPECT_TRUE(t->Font.Underline);
  EXPECT_FALSE(t->Font.Bold);
  TFastMemIniFile out("");
  t->SaveToIni(out, 0, 0);
  EXPECT_EQ(out.ReadString("Nodes0 Object0", "FontTypo", "?"), "2");
  // At version 3, rebuilding the font from the same properties drops the underline that was read
  // under version 2.
  frame.version = 3;
  t->PropsToFont();
  EXPECT_FALSE(t->Font.Underline);

  // A stored typo outside the four styles reads as regular instead of failing.
  ini.SetText("[Nodes0 Object0]\nType=4\nWidth=100\nHeight=20\nFontTypo=9\n");
  o->LoadFromIni(ini, 0, 0);
  EXPECT_FALSE(t->Font.Bold || t->Font.Italic);
}

TEST(TextObjectTest, OnlySomeTextsArePlain) {
  struct Case {
    const char* font;
    int bkgTransp, extraWidth, fontTransp;
    bool plain;
  };
  // Plain only with the first rows' font name in exactly that case, box transparency 0 or 100 and
  // no margin or font transparency: the lowercase name, another font, or a box transparency of 40
  // or 255 alone is enough to make it not plain.
  const Case cases[] = {{"Arial", 100, 0, 0, true},        {"Arial", 0, 0, 0, true},
                        {"MS Sans Serif", 0, 0, 0, false}, {"arial", 0, 0, 0, false},
                        {"Arial", 40, 0, 0, false},        {"Times New Roman", 0, 3, 0, false},
                        {"Courier New", 0, 0, 10, false},  {"Arial", 255, 0, 0, false}};
  for (const Case& c : cases) {
    TestFrame frame;
    auto* t = AddText(frame, "x", 100);
    t->Font.Name = c.font;
    t->SetTVTextBkgTransp(c.bkgTransp);
    t->SetTVTextExtraWidth(c.extraWidth);
    t->SetFontTransp(c.fontTransp);
    EXPECT_EQ(t->IsPlainText(), c.plain) << c.font << " " << c.bkgTransp;
  }
}

TEST(TextObjectTest, OldFilesGetAnOutOfRangeBoxTransparency) {
  TestFrame frame;
  frame.hasProject = true;
  // Version 1 with no box transparency key gives 255: such a text is not plain, and drawing it
  // with the effect on must not throw.
  frame.version = 1;
  TFastMemIniFile ini("");
  ini.SetText("[Nodes0 Object0]\nType=4\nWidth=100\nHeight=20\nText=Hi\n");
  auto o = TVLObject::CreateMediaObjectType(4, &frame);
  o->LoadFromIni(ini, 0, 0);
  auto* t = static_cast<TVLTextObject*>(o.get());
  EXPECT_EQ(t->GetTVTextBkgTransp(), 255);
  EXPECT_FALSE(t->IsPlainText());
  t->SetTVTextEffectOn(true);
  Bitmap32 bitmap(100, 100, 0xFF808080u);
  EXPECT_NO_THROW(t->SetLevel(2, &bitmap));
}

TEST(TextObjectTest, PlainTextKeysOutItsBackground) {
  TestFrame frame;
  Bitmap32 bitmap(200, 60, 0xFF0000FFu);
  auto* t = AddText(frame, "Hi", 200);
  t->SetTransparentColor(0x00FF00);
  // Drawn at level 2 with a green key unlike the blue frame and the white letters, every pixel
  // must end white or the frame's blue, with no blended edge.
  t->SetLevel(2, &bitmap);
  // Letters in the font colour (white), the rest still the frame's blue.
  int white = 0, other = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const Color32 c = bitmap.Pixel(x, y);
      if (c == 0xFFFFFFFFu)
        ++white;
      else if (c != 0xFF0000FFu)
        ++other;
    }
  EXPECT_GT(white, 0);
  EXPECT_EQ(other, 0);
}

// The key colour cuts out the background of a see-through text; letters of the same colour (black, the
// key's default, once the background colour is not black) were cut out with it.
TEST(TextObjectTest, LettersInTheKeyColourStillShow) {
  for (const char* font : {"Arial", "DejaVu Sans"}) {
    TestFrame frame;
    Bitmap32 bitmap(200, 60, 0xFF0000FFu);
    auto* t = AddText(frame, "Hi", 200);
    t->Font.Name = font;
    t->FontColor = 0x000000;
    t->SetBkgColor(0x0000FF);
    ASSERT_EQ(t->GetTransparentColor(), 0x000000);
    t->SetLevel(2, &bitmap);
    int black = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) black += bitmap.Pixel(x, y) == 0xFF000000u;
    EXPECT_GT(black, 0) << font;
  }
}

TEST(TextObjectTest, EffectMixesTheBoxWithItsTransparencyAndOpaqueLetters) {
  TestFrame frame;
  Bitmap32 bitmap(300, 80, 0xFF000000u);
  auto* t = AddText(frame, "Hi", 300);
  t->SetTransparent(false);
  t->SetTVTextEffectOn(true);
  t->SetTVTextBkgTransp(40);
  t->SetTVTextBkgColor(0x0000FF);  // red box
  t->SetBkgColor(0x000000);
  t->SetTVTextExtraWidth(4);
  t->SetTVTextExtraHeight(4);
  t->SetLevel(2, &bitmap);
  // Inside the grown box, away from letters: red mixed with black at 153/256.
  const int red = 255 * PercentTo256(60) / 256;
  EXPECT_EQ(PercentTo256(60), 153);
  EXPECT_EQ(bitmap.Pixel(1, 1), Color32FromARGB(255, red, 0, 0));
  // The letters are opaque white.
  bool white = false;
  for (int y = 0; y < bitmap.Height() && !white; ++y)
    for (int x = 0; x < bitmap.Width() && !white; ++x) white = bitmap.Pixel(x, y) == 0xFFFFFFFFu;
  EXPECT_TRUE(white);
}

TEST(TextObjectTest, SetTextLeavesAnUnchangedTextUnmodified) {
  TestFrame frame;
  auto* t = AddText(frame, "same", 100);
  // An identical text leaves the modified flag cleared, a change in case sets it, and the display
  // name is the text in double quotes.
  t->SetModified(false);
  t->SetText("same");
  EXPECT_FALSE(t->IsModified());
  t->SetText("Same");
  EXPECT_TRUE(t->IsModified());
  EXPECT_EQ(t->DisplayName(), "\"Same\"");
}

TEST(TextObjectTest, ReplayerDrawsPlainTextsOnly) {
  struct ReplayerSource : ObjectPictureSource {
    bool PlainTextOnly() const override { return true; }
  } source;
  // A picture source that allows plain texts only; the previous one is put back at the end for the
  // tests that follow.
  ObjectPictureSource* previous = InstallPictureSource(&source);
  TestFrame frame;
  auto* t = AddText(frame, "x", 100);
  // Font transparency 30 makes the text not plain, so loading must throw this message instead of
  // drawing.
  t->SetFontTransp(30);
  try {
    t->LoadSource(nullptr);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to render effect");
  }
  InstallPictureSource(previous);
}

}  // namespace
}  // namespace vl::test
