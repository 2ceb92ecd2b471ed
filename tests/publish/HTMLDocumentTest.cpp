/*
 * Checks the HTML element builders and the encoders they use: how text, references, lengths and
 * colours are written, the exact markup each element's Produce returns, and the errors raised for
 * missing content or deprecated attributes. Elements are built, given values through their public
 * fields, nested into containers with Add, and turned into markup with Produce; a document writes
 * its head parts before its body. Which checks run is set by the process-wide HTMLChecks flags, so
 * any test that changes them does so through the guard class, and the next test sees the flags as
 * they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "publish/HTMLDocument_VL.h"

namespace {

// Restores the process-wide check flags after a test changes them.
class HTMLChecksGuard {
 public:
  // Keeps the flags seen on entry before overwriting them, so the destructor puts them back when
  // the scope ends, including the early return of a failed ASSERT.
  explicit HTMLChecksGuard(int flags) : saved_(HTMLChecks) { HTMLChecks = flags; }
  ~HTMLChecksGuard() { HTMLChecks = saved_; }

 private:
  int saved_;
};

TEST(HTMLEncoding, TextIsEncodedAsLettersNeverAsMarkup) {
  struct Case {
    std::string Text;
    std::string Expected;
  };
  // Input may be UTF-8 or single Windows-1252 bytes, and both give the same entities: a named
  // entity where one exists, otherwise a numeric one, as for the euro sign. A lone lead byte such
  // as the cut sequence is read as one Windows-1252 byte.
  const Case cases[] = {
      {"Caf\xC3\xA9 <b>", "Caf&eacute; &lt;b&gt;"},          // UTF-8
      {"Caf\xE9", "Caf&eacute;"},                            // a Windows-1252 byte
      {"\x8C\x9C\x9F", "&OElig;&oelig;&Yuml;"},              // Windows-1252 OE, oe, Y-diaeresis
      {"\xC5\x92\xC5\x93\xC5\xB8", "&OElig;&oelig;&Yuml;"},  // the same in UTF-8
      {"\xC2\xA0\xC3\xBF", "&nbsp;&yuml;"},
      {"\xE2\x82\xAC \x80", "&#8364; &#8364;"},  // euro sign, UTF-8 and Windows-1252
      {"Tom & \"Jerry\"", "Tom &amp; &quot;Jerry&quot;"},
      {"\xC3", "&Atilde;"},  // a cut UTF-8 sequence
      {"plain text 123", "plain text 123"},
  };
  // Streaming the input names the failing case in the report.
  for (const Case& c : cases) EXPECT_EQ(HTMLEncodeText(c.Text), c.Expected) << c.Text;
}

TEST(HTMLEncoding, ReferencesArePercentEncodedAndKeepTheirStructure) {
  struct Case {
    std::string Url;
    std::string Expected;
  };
  // Spaces, non-ASCII bytes, quotes, angle brackets, backslash and pipe become %XX, so a reference
  // can never close its attribute. An existing %XX is kept, while a bare % becomes %25. The
  // characters that give a URL its structure ("/", "..", "?", "=", "#") stay, and & becomes &amp;
  // because the result stands inside an attribute.
  const Case cases[] = {
      {"My pic \xC3\xA9.jpg", "My%20pic%20%C3%A9.jpg"},
      {"100%.jpg", "100%25.jpg"},
      {"a%20b.jpg", "a%20b.jpg"},
      {"../index.html", "../index.html"},
      {"page.html?a=1&b=2#top", "page.html?a=1&amp;b=2#top"},
      {"x\"onmouseover=\"y", "x%22onmouseover=%22y"},
      {"<script>", "%3Cscript%3E"},
      {"a\\b|c", "a%5Cb%7Cc"},
  };
  for (const Case& c : cases) EXPECT_EQ(HTMLEncodeUrl(c.Url), c.Expected) << c.Url;
}

TEST(HTMLEncoding, LengthsAndColours) {
  // Zero means the attribute is left out. Positive values are pixels. Negative values are
  // percentages of their magnitude, so the most negative int gives "2147483648%". Values counted
  // down from the largest int are relative lengths: 2147483647 - 3 gives "3*", and 0x40000000
  // gives 2147483647 - 1073741824 = "1073741823*".
  EXPECT_EQ(HTMLLengthText(0), "");
  EXPECT_EQ(HTMLLengthText(640), "640");
  EXPECT_EQ(HTMLLengthText(HTMLPercent(100)), "100%");
  EXPECT_EQ(HTMLLengthText(-2147483647 - 1), "2147483648%");
  EXPECT_EQ(HTMLLengthText(2147483647 - 3), "3*");
  EXPECT_EQ(HTMLLengthText(0x40000000), "1073741823*");
  // Colours hold red in the lowest byte, so 0x123456 is written as red 56, green 34, blue 12.
  EXPECT_EQ(HTMLColor(0x0000FF), "#FF0000");
  EXPECT_EQ(HTMLColor(0x123456), "#563412");
}

TEST(HTMLDocument, ParagraphEncodesItsText) {
  THTMLParagraph paragraph("Caf\xC3\xA9 <b>");
  EXPECT_EQ(paragraph.Produce(), "<p>Caf&eacute; &lt;b&gt;</p>\r\n");
}

// border=0 is written even when Border was never set, while a width or height of 0 is left out.
// Once they are set, the attributes follow in the order src, border, alt, align, width, height,
// ismap. For images, Align 2 means middle.
TEST(HTMLDocument, ImageWritesBorderAlwaysAndLeavesOutZeroSizes) {
  THTMLImage image("Slide001.JPG", "Beach \"at\" <dusk>");
  EXPECT_EQ(image.Produce(), "<img src=\"Slide001.JPG\" border=0 alt=\"Beach &quot;at&quot; &lt;dusk&gt;\">");
  image.Width = 640;
  image.Height = HTMLPercent(50);
  image.Align = 2;
  image.IsMap = true;
  EXPECT_EQ(
      image.Produce(),
      "<img src=\"Slide001.JPG\" border=0 alt=\"Beach &quot;at&quot; &lt;dusk&gt;\" align=middle width=640 "
      "height=50% ismap>");
}

// The element's own attribute comes first (clear=all from 3). The shared ones follow in a fixed
// order, Dir 2 is written as rtl, and Extra is added raw at the very end.
TEST(HTMLDocument, CommonAttributesInTheirOrder) {
  THTMLLineBreak lineBreak(3);
  lineBreak.Extra = "data-x=1";
  lineBreak.Dir = 2;
  lineBreak.AccessKey = 'k';
  lineBreak.TabIndex = 4;
  lineBreak.Title = "t";
  lineBreak.Lang = "en";
  lineBreak.Class = "c";
  lineBreak.Id = "i";
  lineBreak.Style = "color:red";
  EXPECT_EQ(lineBreak.Produce(),
            "<br clear=all style=\"color:red\" id=\"i\" class=\"c\" lang=\"en\" title=\"t\" tabindex=4 "
            "accesskey=\"k\" dir=rtl data-x=1>\r\n");
}

// The last constructor argument gives border=2, and the caption text is encoded. A cell's number
// arguments are rowspan then colspan, and a value of 1 is left out. For cells Align 2 means
// center, and for rows VAlign 1 means top.
TEST(HTMLDocument, TableWithPercentWidthRowsAndCells) {
  THTMLTable table(HTMLPercent(100), "Trips & tours", 0, 2);
  table.CellSpacing = 4;
  table.CellPadding = 3;
  auto row = std::make_unique<THTMLTableRow>();
  row->VAlign = 1;
  auto cell = std::make_unique<THTMLTableDetail>("A<1>", 1, 2);
  cell->Align = 2;
  cell->Char = '.';
  row->Add(std::move(cell));
  row->Add(std::make_unique<THTMLTableDetail>("", 3, 1));
  table.Add(std::move(row));
  EXPECT_EQ(table.Produce(),
            "<table border=2 width=100% cellspacing=4 cellpadding=3>\r\n"
            "<caption>Trips &amp; tours</caption>\r\n"
            "<tr valign=top><td colspan=2 align=center char=\".\">A&lt;1&gt;</td><td rowspan=3></td></tr>\r\n"
            "</table>\r\n");
}

// Metadata is written as name= or http-equiv= depending on which of its first two arguments is
// set. Refresh content goes out as given (the space stays), while the anchor's href is
// percent-encoded. Custom markup is inserted raw, with no line end of its own. The image's third
// and fourth arguments are height and width. A colour of 0 is still written, as #000000.
TEST(HTMLDocument, PageOfASlide) {
  THTMLDocument document("Slide No 1");
  document.AddHead(std::make_unique<THTMLMetadata>("Generator", "", "kestro Vellumark"));
  document.AddHead(std::make_unique<THTMLMetadata>("", "Refresh", "5;URL=Slide 002.html"));
  document.BgColor = 0x000000;
  document.TextColor = 0;
  document.Add(std::make_unique<THTMLCustom>("<EMBED SRC=\"Audio_003.MP3\">"));
  auto paragraph = std::make_unique<THTMLParagraph>("");
  paragraph->Align = 2;
  auto anchor = std::make_unique<THTMLAnchor>("Slide 002.html");
  auto image = std::make_unique<THTMLImage>("Slide001.JPG", "Image", 600, 800);
  anchor->Add(std::move(image));
  anchor->Add(std::make_unique<THTMLLineBreak>());
  anchor->Text = "";
  paragraph->Add(std::move(anchor));
  document.Add(std::move(paragraph));
  EXPECT_EQ(document.Produce(),
            "<html>\r\n<head>\r\n<title>Slide No 1</title>\r\n"
            "<meta name=\"Generator\" content=\"kestro Vellumark\">\r\n"
            "<meta http-equiv=\"Refresh\" content=\"5;URL=Slide 002.html\">\r\n"
            "</head>\r\n"
            "<body bgcolor=#000000 text=#000000>\r\n"
            "<EMBED SRC=\"Audio_003.MP3\">"
            "<p align=center><a href=\"Slide%20002.html\"><img src=\"Slide001.JPG\" border=0 alt=\"Image\" "
            "width=800 "
            "height=600><br>\r\n</a></p>\r\n"
            "</body>\r\n</html>");
}

// Direction 1 is written as ltr on the head. The base href follows the title, and HeadElement is
// added last inside the head. A BodyElement replaces the whole body tag and its contents.
TEST(HTMLDocument, DocumentHeadPartsAndBodyReplacement) {
  THTMLDocument document("A & B", 1, "en", "http://example.org/show/");
  document.HeadElement = std::make_unique<THTMLComment>("head");
  document.BodyElement = std::make_unique<THTMLCustom>("<frameset></frameset>\r\n");
  document.Background = "back ground.JPG";
  EXPECT_EQ(document.Produce(),
            "<html>\r\n<head lang=\"en\" dir=ltr>\r\n<title>A &amp; B</title>\r\n"
            "<base href=\"http://example.org/show/\">\r\n<!--head--></head>\r\n"
            "<frameset></frameset>\r\n</html>");
  // With the replacement gone, the body tag comes back and carries the percent-encoded background.
  document.BodyElement.reset();
  EXPECT_NE(document.Produce().find("<body background=\"back%20ground.JPG\">\r\n</body>"), std::string::npos);
}

// Under the default flags, each missing required value throws EHTMLError with its own message,
// raised from Produce rather than from the constructor.
TEST(HTMLDocument, RequiredContentIsChecked) {
  struct Case {
    std::function<std::string()> Produce;
    const char* Message;
  };
  const Case cases[] = {
      {[] { return THTMLDocument("").Produce(); }, "Missing document title"},
      {[] { return THTMLMetadata("", "", "x").Produce(); }, "Missing meta data name or HTTP-equivalent"},
      {[] { return THTMLMetadata("n", "", "").Produce(); }, "Missing meta data content"},
      {[] { return THTMLImage("", "alt").Produce(); }, "Missing image source"},
      {[] { return THTMLImage("a.jpg", "").Produce(); }, "Missing image alternate text"},
      {[] { return THTMLAnchor("").Produce(); }, "Missing anchor name and destination"},
  };
  for (const Case& c : cases) {
    try {
      c.Produce();
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const EHTMLError& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
  }
  // With all checks off, the same image writes an empty src and simply leaves out alt.
  HTMLChecksGuard off(0);
  EXPECT_EQ(THTMLImage("", "").Produce(), "<img src=\"\" border=0>");
}

TEST(HTMLDocument, DeprecatedAttributesAreCheckedWhenAsked) {
  struct Case {
    std::function<std::string()> Produce;
    const char* Message;
  };
  // Each case sets one presentational attribute; the table case does it through the constructor's
  // third argument. The expected message names the tag as the code reports it.
  const Case cases[] = {
      {[] {
         THTMLDocument d("t");
         d.BgColor = 0xFFFFFF;
         return d.Produce();
       },
       "Deprecated attribute(s) in body tag"},
      {[] {
         THTMLParagraph p("x");
         p.Align = 1;
         return p.Produce();
       },
       "Deprecated attribute(s) in p tag"},
      {[] {
         THTMLImage i("a", "b");
         i.Border = 1;
         return i.Produce();
       },
       "Deprecated attribute(s) in img tag"},
      {[] {
         THTMLTableRow r;
         r.BgColor = 0;
         return r.Produce();
       },
       "Deprecated attribute(s) in table tag"},
      {[] {
         THTMLTable t(0, "c", 1);
         return t.Produce();
       },
       "Deprecated attribute(s) in caption tag"},
      {[] {
         THTMLTableDetail d;
         d.Width = 5;
         return d.Produce();
       },
       "Deprecated attribute(s) in th/td tag"},
  };
  {
    // The required-content check stays on next to the deprecation check; the guard restores the
    // earlier flags when the block closes.
    HTMLChecksGuard deprecated(HTMLCheckRequired | HTMLCheckDeprecated);
    for (const Case& c : cases) {
      try {
        c.Produce();
        ADD_FAILURE() << "no error for " << c.Message;
      } catch (const EHTMLError& error) {
        EXPECT_STREQ(error.what(), c.Message);
      }
    }
  }
  // With the restored flags, the same elements produce without throwing, so the deprecation check
  // runs only when asked for.
  for (const Case& c : cases) EXPECT_NO_THROW(c.Produce()) << c.Message;
}

// Adding null throws, Items throws on an index past the end, and Clear leaves a container whose
// markup is empty.
TEST(HTMLDocument, ContainersRefuseAMissingElementAndCheckIndexes) {
  THTMLContainer container;
  try {
    container.Add(nullptr);
    ADD_FAILURE() << "a missing element was added";
  } catch (const EHTMLError& error) {
    EXPECT_STREQ(error.what(), "Cannot add a non-HTML-producing object");
  }
  container.Add(std::make_unique<THTMLComment>("x"));
  EXPECT_EQ(container.Count(), 1);
  EXPECT_EQ(container.Items(0).Produce(), "<!--x-->");
  EXPECT_THROW(container.Items(1), EHTMLError);
  container.Clear();
  EXPECT_EQ(container.Produce(), "");
}

}  // namespace
