// Captions cut to their view's width: what is shown, how often the text is measured, and that a
// view keeps its cut caption between paints.
#include "editor/browsers/ElidedCaption.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QString>
#include <memory>
#include <ostream>
#include <string>

#include "editor/browsers/IconGeometry.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/NodeData_Prj.h"

namespace {

using vl::browsers::ElideCaption;

// A font of fixed widths: 7 pixels a byte-sized character, 14 any other; "..." is 21. It counts
// how often it is asked.
struct CountingMeasure {
  int calls = 0;
  int operator()(const std::string& text) {
    ++calls;
    int width = 0;
    for (const unsigned char c : text)
      if ((c & 0xC0) != 0x80) width += c < 0x80 ? 7 : 14;
    return width;
  }
  std::function<int(const std::string&)> Function() {
    return [this](const std::string& text) { return (*this)(text); };
  }
};

TEST(ElideCaption, OrdinaryCaptionsTable) {
  struct Case {
    std::string text;
    int width;
    std::string shown;
  } cases[] = {
      {"", 50, ""},
      {"Beach", 100, "Beach"},
      {"Beach", 35, "Beach"},  // just fits
      {"Beach", 34, "B..."},
      {"Holiday pictures", 100, "Holiday pic..."},
      {"Holiday pictures", 20, "..."},  // not even the dots fit
      {"Caf\xC3\xA9 cr\xC3\xA8me", 60, "Caf\xC3\xA9..."},
      {"Caf\xC3\xA9 cr\xC3\xA8me", 50, "Caf..."},  // the two-byte letter is not cut in half
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\x8F", 55, "\xE6\x9D\xB1\xE4\xBA\xAC..."},
  };
  for (const Case& c : cases) {
    CountingMeasure measure;
    EXPECT_EQ(ElideCaption(c.text, c.width, measure.Function()), c.shown) << c.text << " at " << c.width;
  }
}

struct LongCaption {
  const char* name;
  std::string character;
  int characterWidth;
};
void PrintTo(const LongCaption& caption, std::ostream* out) {
  *out << caption.name;
}

class ElideLongCaption : public testing::TestWithParam<LongCaption> {};

// A title of 64,000 characters is cut in one go: the longest start that fits with "...", measured a
// few times however long the title is (once per character, it froze the editor for minutes).
TEST_P(ElideLongCaption, IsCutWithAFewMeasurements) {
  const LongCaption& c = GetParam();
  std::string text;
  for (int i = 0; i < 64000; ++i) text += c.character;
  const int width = 150;
  CountingMeasure measure;
  const std::string shown = ElideCaption(text, width, measure.Function());
  EXPECT_LE(measure.calls, 20);

  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(QString::fromUtf8(shown.c_str()).toUtf8().toStdString(), shown);  // whole characters
  const std::size_t fitting = static_cast<std::size_t>((width - 21) / c.characterWidth);
  EXPECT_EQ(shown, text.substr(0, fitting * c.character.size()) + "...");
}

INSTANTIATE_TEST_SUITE_P(Titles, ElideLongCaption,
                         testing::Values(LongCaption{"Latin", "a", 7},
                                         LongCaption{"Japanese", "\xE6\x97\xA5", 14}),
                         [](const testing::TestParamInfo<LongCaption>& info) { return info.param.name; });

TEST(ElidedCaption, IsCutAgainOnlyWhenTextWidthOrFontChange) {
  vl::browsers::TElidedCaption caption;
  CountingMeasure measure;
  const std::string title(64000, 'x');
  QFont plain("Liberation Sans");
  QFont bold = plain;
  bold.setBold(true);

  const std::string cut = std::string(11, 'x') + "...";
  EXPECT_EQ(caption.Get(title, 100, plain, measure.Function()), cut);
  // Painting again with the same caption, width and font measures nothing.
  measure.calls = 0;
  EXPECT_EQ(caption.Get(title, 100, plain, measure.Function()), cut);
  EXPECT_EQ(measure.calls, 0);

  struct Change {
    const char* what;
    std::string text;
    int width;
    QFont font;
    std::string shown;
  } changes[] = {
      {"width", title, 200, plain, std::string(25, 'x') + "..."},
      {"font", title, 200, bold, std::string(25, 'x') + "..."},
      {"text", "Beach", 200, bold, "Beach"},
  };
  for (const Change& c : changes) {
    measure.calls = 0;
    EXPECT_EQ(caption.Get(c.text, c.width, c.font, measure.Function()), c.shown) << c.what;
    EXPECT_GT(measure.calls, 0) << c.what;
  }
}

// The view with such a title paints at once (it measured the whole rest once per character before).
TEST(ElidedCaption, AViewWithAVeryLongTitlePaints) {
  auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, TDefaultPrjProperties::GetInstance(), nullptr);
  std::unique_ptr<TVLNodeIconView> view(CreateNodeIconView(node.release(), nullptr, true));
  view->SetCaption(std::string(64000, 'W'));
  const QImage first = view->grab().toImage();
  const QImage second = view->grab().toImage();
  EXPECT_FALSE(first.isNull());
  EXPECT_EQ(first, second);
}

}  // namespace
