// Names and messages as a window or a terminal shows them: control characters escaped byte by byte,
// bytes that are not UTF-8 read as Windows-1252, markup left as it is typed.
#include "pool/ShownText.h"

#include <gtest/gtest.h>

#include <QTextDocument>
#include <string>

namespace {

using vl::ShownBreaks;

TEST(ShownText, ControlCharactersAreEscapedByteByByte) {
  const struct {
    std::string bytes;
    ShownBreaks breaks;
    std::string shown;
  } cases[] = {
      {"<b>bad<i>\x1B[31m.png", ShownBreaks::Escaped, "<b>bad<i>\\x1B[31m.png"},
      {"a\x7F"
       "b\x01",
       ShownBreaks::Escaped, "a\\x7Fb\\x01"},
      // U+009B, the terminal's one-byte CSI, in UTF-8.
      {"x\xC2\x9B"
       "2J y\xC3\xA9",
       ShownBreaks::Escaped, "x\\xC2\\x9B2J y\xC3\xA9"},
      // Not UTF-8: read as Windows-1252, where 0x9B is a quotation mark and 0x81 is undefined.
      {"caf\xE9 \x9B \x81", ShownBreaks::Escaped, "caf\xC3\xA9 \xE2\x80\xBA \\x81"},
      {"one\ttwo\r\nthree\n", ShownBreaks::Escaped, "one\\x09two\\x0D\\x0Athree\\x0A"},
      {"one\ttwo\r\nthree\rfour", ShownBreaks::Kept, "one\ttwo\nthree\\x0Dfour"},
      {"/a\\b/c d.jpg", ShownBreaks::Escaped, "/a\\b/c d.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(vl::ShownText(c.bytes, c.breaks), c.shown);
    EXPECT_EQ(vl::ShownQString(c.bytes, c.breaks), QString::fromStdString(c.shown));
  }
}

TEST(ShownText, AToolTipShowsMarkupAsItIsTyped) {
  const std::string name = R"(/pics/<img src=x.png width="16000" height="16000"> &amp; <h1>A</h1>)";
  const QString tip = vl::ShownToolTip(name + "\x1B");
  EXPECT_TRUE(Qt::mightBeRichText(tip));
  QTextDocument document;
  document.setHtml(tip);
  EXPECT_EQ(document.toPlainText().toStdString(), name + "\\x1B");
  EXPECT_LT(document.size().width(), 2000);
  EXPECT_EQ(vl::ShownToolTip(""), QString()) << "no tip at all";
}

}  // namespace
