/*
 * Lays out and draws text into a picture with Qt, using unantialiased, fully hinted fonts without
 * kerning, sized from points at 96 dots per inch. LayoutText turns the text into lines. It strips
 * '&' prefix marks unless TextNoPrefix is set, turns every kind of line break into '\n', and wraps
 * each paragraph when TextWordBreak is set. Measurer gives every width; with TextExpandTabs it
 * moves tabs to stops eight average characters apart, and otherwise it measures them as nothing.
 * DrawTextRect lays the text out again with the same font, then either reports the bounds or
 * paints each line. Each line is aligned left, centred or right, and drawn piece by piece between
 * tabs.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "platform/text/WordWrap.h"
#include "pool/kestroStrings.h"

namespace vl {
namespace {

// Points become pixels at this resolution: 12 points give lround(12 * 96 / 72) = 16 pixels.
constexpr int kDpi = 96;
// Sizes are clamped to 1..1000 points before conversion, so a zero or negative size draws at 1
// point.
constexpr int kMaxPointSize = 1000;
constexpr int kTabColumns = 8;

// Three family names map to Liberation families; any other name passes through as it is.
QString FamilyFor(const std::string& name) {
  if (name == "Arial") return QStringLiteral("Liberation Sans");
  if (name == "Times New Roman") return QStringLiteral("Liberation Serif");
  if (name == "Courier New") return QStringLiteral("Liberation Mono");
  return ToDisplayQString(name);
}

// Strips the prefix marks: "&&" becomes '&', a lone '&' vanishes.
QString StripPrefix(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// Holds a reference to the metrics, so it must not outlive the QFontMetrics it was built from.
class Measurer {
 public:
  Measurer(const QFontMetrics& metrics, unsigned format)
      : metrics_(metrics),
        tabWidth_(std::max(1, metrics.averageCharWidth() * kTabColumns)),
        format_(format) {}

  // Width of text starting at pixel column x0 of its line (tabs depend on the column).
  int Width(const QString& text, int x0 = 0) const {
    if (!(format_ & TextExpandTabs) || !text.contains(u'\t')) return metrics_.horizontalAdvance(Plain(text));
    int x = x0;
    qsizetype start = 0;
    // The loop runs one past the end so the piece after the last tab is measured as well.
    for (qsizetype i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == u'\t') {
        x += metrics_.horizontalAdvance(text.mid(start, i - start));
        // Tabs move to the next multiple of tabWidth_ from the line's start: with stops 56 apart,
        // x = 60 goes to 112, and x = 56 also goes to 112, so a tab always advances.
        if (i < text.size()) x = (x / tabWidth_ + 1) * tabWidth_;
        start = i + 1;
      }
    }
    return x - x0;
  }
  // Text with tabs that are not expanded drawn as nothing.
  QString Plain(const QString& text) const {
    if (format_ & TextExpandTabs) return text;
    QString t = text;
    t.remove(u'\t');
    return t;
  }
  int TabWidth() const { return tabWidth_; }

 private:
  const QFontMetrics& metrics_;
  int tabWidth_;
  unsigned format_;
};

void BreakParagraph(const QString& para, int width, const Measurer& m, bool wrap,
                    std::vector<TextLine>& out) {
  // Empty paragraphs still add a line of width 0, so blank lines keep their height.
  if (!wrap || para.isEmpty()) {
    out.push_back({para, m.Width(para)});
    return;
  }
  for (QString& line : WrapParagraph(para, width, [&m](const QString& piece) { return m.Width(piece); }))
    out.push_back({line, m.Width(line)});
}

}  // namespace

QFont MakeQFont(const TextFont& font) {
  QFont f(FamilyFor(font.Name));
  const int points = std::clamp(font.Size, 1, kMaxPointSize);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kDpi / 72.0))));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setKerning(false);
  return f;
}

TextLayoutResult LayoutText(const TextFont& font, const std::string& text, int width, unsigned format) {
  const QFont qf = MakeQFont(font);
  const QFontMetrics metrics(qf);
  const Measurer m(metrics, format);
  QString all = ToDisplayQString(text);
  // Prefix marks are stripped before line breaks are normalised, so '&' next to a break is handled
  // in the raw text.
  if (!(format & TextNoPrefix)) all = StripPrefix(all);
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  all.replace(u'\r', u'\n');

  TextLayoutResult result;
  result.LineHeight = metrics.height();
  const QStringList paragraphs = all.split(u'\n');
  for (const QString& para : paragraphs)
    BreakParagraph(para, width, m, (format & TextWordBreak) != 0, result.Lines);
  for (const TextLine& line : result.Lines) result.MaxWidth = std::max(result.MaxWidth, line.Width);
  return result;
}

int DrawTextRect(Bitmap32* target, const TextFont& font, const std::string& text, Rect& r, unsigned format,
                 Color32 color, const Color32* background) {
  const TextLayoutResult layout = LayoutText(font, text, std::max(0, r.Width()), format);
  // The height counts every line, including those that fall below r.
  const int height = layout.LineHeight * static_cast<int>(layout.Lines.size());
  if (format & TextCalcRect) {
    // With TextCalcRect only the rectangle changes: it grows to the widest line and the total
    // height, and nothing is drawn.
    r.Right = r.Left + layout.MaxWidth;
    r.Bottom = r.Top + height;
    return height;
  }
  // Without a picture to draw on, the caller still gets the height.
  if (!target || target->Empty()) return height;

  QImage view = target->View(QImage::Format_ARGB32);
  QPainter painter(&view);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  const QFont qf = MakeQFont(font);
  painter.setFont(qf);
  const QFontMetrics metrics(qf);
  const Measurer m(metrics, format);
  // Alpha is forced to opaque for the pen, as it is for the background below.
  const QColor qcolor = QColor::fromRgba(color | 0xFF000000u);
  painter.setPen(qcolor);

  int y = r.Top;
  for (const TextLine& line : layout.Lines) {
    int x = r.Left;
    if (format & TextCenter)
      x = r.Left + (r.Width() - line.Width) / 2;
    else if (format & TextRight)
      x = r.Right - line.Width;
    if (background)
      target->FillRect(Rect::FromSize(x, y, line.Width, layout.LineHeight), *background | 0xFF000000u);
    // Draw piece by piece between tabs so tab stops land where they were measured.
    int cx = x;
    qsizetype start = 0;
    const QString& t = line.Text;
    for (qsizetype i = 0; i <= t.size(); ++i) {
      if (i == t.size() || t[i] == u'\t') {
        const QString piece = t.mid(start, i - start);
        if (!piece.isEmpty()) {
          painter.drawText(QPoint(cx, y + metrics.ascent()), piece);
          cx += metrics.horizontalAdvance(piece);
        }
        // Stops are counted from the line's own x, matching Measurer's x0 of 0. Without
        // TextExpandTabs a tab adds nothing here, just as Plain drops it when measuring.
        if (i < t.size() && (format & TextExpandTabs)) cx = x + ((cx - x) / m.TabWidth() + 1) * m.TabWidth();
        start = i + 1;
      }
    }
    y += layout.LineHeight;
  }
  return height;
}

// The height of one line in the font, as LayoutText's LineHeight; line breaks in text add nothing.
int TextHeightOf(const TextFont& font, const std::string& text) {
  return QFontMetrics(MakeQFont(font)).height();
}

// Measures text as one run: no prefix stripping, tab expansion or line breaking.
int TextWidthOf(const TextFont& font, const std::string& text) {
  return QFontMetrics(MakeQFont(font)).horizontalAdvance(ToDisplayQString(text));
}

}  // namespace vl
