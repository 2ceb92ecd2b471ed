/*
 * Checks the template stream that copies text and ordinary markup through and replaces each
 * `<#name params>` tag with the text an `OnTag` handler writes, or with nothing when no handler
 * fills it. Built-in behaviour is checked here: the time tag, parameter parsing, date formatting,
 * and `<#^ file>` includes that resolve against the including file's folder under a depth limit.
 * Each test builds a `THTMLStream` from a string or through `FromFile` and reads the result from
 * `Produce`. Missing files and runaway includes are expected to throw.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "publish/HTMLStream_VL.h"

namespace {

// Gives the current local year as four digits, which is what the time tag with format yyyy should
// produce. It is worked out at run time because the expected output depends on the clock;
// `tm_year` counts from 1900.
std::string CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900);
}

TEST(HTMLStream, TextAndOrdinaryMarkupPassUnchanged) {
  // A `<` not followed by `#` is plain text, so only the time tag is replaced.
  EXPECT_EQ(THTMLStream("a<b<#time format=yyyy>c", "").Produce(), "a<b" + CurrentYear() + "c");
  // A `<#` with no closing `>` is left in the output as written.
  EXPECT_EQ(THTMLStream("<p>x</p> <#unclosed", "").Produce(), "<p>x</p> <#unclosed");
  EXPECT_EQ(THTMLStream("", "").Produce(), "");
}

TEST(HTMLStream, TagsWithoutTextAreRemoved) {
  // With no handler, a tag is removed along with all its parameters, so only the brackets remain.
  EXPECT_EQ(THTMLStream("[<#Foo x=1 y>]", "").Produce(), "[]");
}

TEST(HTMLStream, HandlerReceivesKindNameAndParameters) {
  struct Seen {
    int Kind;
    std::string Name;
    THTMLTagParams Params;
  };
  std::vector<Seen> seen;
  THTMLStream stream("<#Link href='a b.html' new><#image><#EMBED><#ImageMap><#object><#table><#other>", "");
  // The handler receives the stream, a kind code, the tag name as written, a writable text slot
  // and the parsed parameters. Whatever it leaves in `text` replaces the tag.
  stream.OnTag = [&](THTMLStream&, int kind, const std::string& name, std::string& text,
                     const THTMLTagParams& p) {
    seen.push_back({kind, name, p});
    text = "[" + name + "]";
  };
  EXPECT_EQ(stream.Produce(), "[Link][image][EMBED][ImageMap][object][table][other]");
  ASSERT_EQ(seen.size(), 7u);
  // Expected kind code for each tag, in order; the unrecognised name `other` gets 0.
  const int kinds[] = {1, 2, 6, 4, 5, 3, 0};
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].Kind, kinds[i]) << seen[i].Name;
  // Keys come back upper-cased, a single-quoted value keeps its inner space, and a bare word such
  // as `new` gets the value `Y`.
  EXPECT_EQ(seen[0].Params, (THTMLTagParams{{"HREF", "a b.html"}, {"NEW", "Y"}}));
}

TEST(HTMLStream, HandlerTextWinsOverTheTime) {
  THTMLStream stream("<#time>", "");
  stream.OnTag = [](THTMLStream&, int, const std::string&, std::string& text, const THTMLTagParams&) {
    text = "noon";
  };
  // The handler's text replaces even the built-in time tag.
  EXPECT_EQ(stream.Produce(), "noon");
}

TEST(HTMLStream, ParameterPairs) {
  // A repeated key keeps its first place but takes the later value (`a=2`). An empty quoted value
  // becomes one space, spaces around `=` and tabs are accepted, and double quotes may contain a
  // single quote.
  EXPECT_EQ(ParseHTMLTagParams("a=1 b=\"x y\" c='' d = 4 flag a=2\tE=\"q'r\""),
            (THTMLTagParams{{"A", "2"}, {"B", "x y"}, {"C", " "}, {"D", "4"}, {"FLAG", "Y"}, {"E", "q'r"}}));
  EXPECT_EQ(ParseHTMLTagParams(""), THTMLTagParams{});
  // A quote that never closes takes the rest of the input as the value.
  EXPECT_EQ(ParseHTMLTagParams("x=\"unclosed"), (THTMLTagParams{{"X", "unclosed"}}));
}

TEST(HTMLStream, DateTimeFormats) {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  // `tm_mon` is zero-based, so 2 is March.
  time.tm_mon = 2;
  time.tm_mday = 7;
  time.tm_hour = 9;
  time.tm_min = 5;
  time.tm_sec = 3;
  // Doubled letters pad to two digits and `nn` is minutes.
  EXPECT_EQ(FormatHTMLDateTime("yyyy-mm-dd hh:nn:ss", time), "2026-03-07 09:05:03");
  // Single letters do not pad, and `yy` keeps the last two digits of the year.
  EXPECT_EQ(FormatHTMLDateTime("d/m/yy h:n:s", time), "7/3/26 9:5:3");
  EXPECT_EQ(FormatHTMLDateTime("c", time), "2026-03-07 09:05:03");
  // Quoted text is copied literally without its quotes.
  EXPECT_EQ(FormatHTMLDateTime("'day' d", time), "day 7");
}

TEST(HTMLStream, IncludesResolveAgainstTheIncludingTemplatesFolder) {
  const auto dir = vl::test::MakeTempDir("templates");
  std::filesystem::create_directories(dir / "cells");
  vl::test::WriteFileBytes(dir / "main.html", "<td><#^ cells/cell.html></td>");
  vl::test::WriteFileBytes(dir / "cells" / "cell.html", "(<#^ leaf.html>)");
  vl::test::WriteFileBytes(dir / "cells" / "leaf.html", "<#caption>");
  // A decoy with the same name in the top folder; the include inside `cells/cell.html` must find
  // the `leaf.html` beside it instead.
  vl::test::WriteFileBytes(dir / "leaf.html", "wrong folder");
  auto stream = THTMLStream::FromFile((dir / "main.html").string());
  // The handler also applies to tags that come from included files.
  stream->OnTag = [](THTMLStream&, int, const std::string& name, std::string& text, const THTMLTagParams&) {
    if (name == "caption") text = "Beach";
  };
  EXPECT_EQ(stream->Produce(), "<td>(Beach)</td>");
}

TEST(HTMLStream, IncludesHaveADepthLimit) {
  const auto dir = vl::test::MakeTempDir("templates");
  // A chain of exactly MaxIncludeDepth includes is fine.
  for (int i = 0; i < THTMLStream::MaxIncludeDepth; ++i)
    vl::test::WriteFileBytes(dir / ("t" + std::to_string(i) + ".html"),
                             "<#^ t" + std::to_string(i + 1) + ".html>");
  // Files t0 to tMax each include the next, so the chain has exactly `MaxIncludeDepth` includes
  // and ends at a plain file.
  vl::test::WriteFileBytes(dir / ("t" + std::to_string(THTMLStream::MaxIncludeDepth) + ".html"), "end");
  EXPECT_EQ(THTMLStream::FromFile((dir / "t0.html").string())->Produce(), "end");

  vl::test::WriteFileBytes(dir / "self.html", "x<#^ self.html>");
  // A file that includes itself recurses past the limit; the error appears at `Produce`, not at
  // load.
  EXPECT_THROW(THTMLStream::FromFile((dir / "self.html").string())->Produce(), EHTMLError);
}

TEST(HTMLStream, MissingTemplatesRaiseFileErrors) {
  const auto dir = vl::test::MakeTempDir("templates");
  // A missing top-level template fails in `FromFile` itself, while a missing include fails only
  // when `Produce` reaches it.
  EXPECT_THROW(THTMLStream::FromFile((dir / "none.html").string()), EFOpenError);
  vl::test::WriteFileBytes(dir / "main.html", "<#^ none.html>");
  EXPECT_THROW(THTMLStream::FromFile((dir / "main.html").string())->Produce(), EFOpenError);
}

TEST(HTMLStream, StreamElementInsidePage) {
  THTMLTableDetail cell;
  cell.Add(std::make_unique<THTMLStream>("<b><#x></b>", ""));
  // The table detail wraps its child stream's output in a td element; the unhandled `x` tag yields
  // nothing.
  EXPECT_EQ(cell.Produce(), "<td><b></b></td>");
}

}  // namespace
