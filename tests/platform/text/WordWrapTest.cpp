// Paragraphs broken into lines for a width, measured by a font of one pixel a character.
#include "platform/text/WordWrap.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace vl {
namespace {

struct CountingMeasure {
  int calls = 0;
  std::function<int(const QString&)> Function() {
    return [this](const QString& piece) {
      ++calls;
      return static_cast<int>(piece.size());
    };
  }
};

QStringList Wrapped(const QString& para, int width) {
  CountingMeasure measure;
  QStringList lines;
  for (const QString& line : WrapParagraph(para, width, measure.Function())) lines << line;
  return lines;
}

TEST(WordWrapTest, LinesTable) {
  struct Case {
    QString para;
    int width;
    QStringList lines;
  } cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 13, {"one two three"}},
      {"Incomprehensible word", 5, {"Incomprehensible", "word"}},  // too long, alone on its line
      {"  lead word", 20, {"  lead word"}},
      {"a   b", 1, {"a", "b"}},  // the blanks at a break belong to no line
      {"trailing   ", 100, {"trailing"}},
      {"aa bb cc", 4, {"aa", "bb", "cc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.para, c.width), c.lines) << c.para.toStdString();
}

// A paragraph of 64,000 short words is broken with a few measurements a line: measuring each line
// again for every word it took froze the program for minutes.
TEST(WordWrapTest, ManyShortWordsAreMeasuredAFewTimesALine) {
  QString para;
  for (int i = 0; i < 64000; ++i) para += QStringLiteral("a ");
  CountingMeasure measure;
  const std::vector<QString> lines = WrapParagraph(para, 8000, measure.Function());
  ASSERT_EQ(lines.size(), 16u);
  for (const QString& line : lines) EXPECT_EQ(line.size(), 7999);  // 4,000 words
  EXPECT_LE(measure.calls, 16 * 40);
}

}  // namespace
}  // namespace vl
