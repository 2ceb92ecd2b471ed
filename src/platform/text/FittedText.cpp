#include "platform/text/FittedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/text/LongestFit.h"
#include "platform/text/WordWrap.h"

namespace vl {

namespace {

// The length of the longest start of piece that fits the width: at least one character (with its low
// surrogate), so every piece of a word moves the line on.
qsizetype FittingStart(const QString& piece, int width, const QFontMetrics& metrics) {
  const auto exists = [&](std::size_t k) { return static_cast<qsizetype>(k) <= piece.size(); };
  const auto fits = [&](std::size_t k) {
    return metrics.horizontalAdvance(piece.left(static_cast<qsizetype>(k))) <= width;
  };
  qsizetype length = static_cast<qsizetype>(LongestFit(exists, fits));
  if (length > 0 && length < piece.size() && piece[length - 1].isHighSurrogate()) --length;
  if (length == 0) length = piece.size() > 1 && piece[0].isHighSurrogate() ? 2 : 1;
  return std::min(length, piece.size());
}

std::vector<QString> WrappedLines(const QString& text, int width, const QFontMetrics& metrics) {
  std::vector<QString> lines;
  QString paragraphs = text;
  paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  const auto measure = [&metrics](const QString& piece) { return metrics.horizontalAdvance(piece); };
  for (const QString& paragraph : paragraphs.split(u'\n')) {
    if (paragraph.isEmpty()) {
      lines.emplace_back();
      continue;
    }
    for (QString line : WrapParagraph(paragraph, width, measure)) {
      // A word alone on its line that is still too wide goes on over the next lines.
      while (measure(line) > width) {
        const qsizetype length = FittingStart(line, width, metrics);
        lines.push_back(line.left(length));
        line.remove(0, length);
      }
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace

FittedText FitTextToBox(const QString& text, QFont font, QSize box, int largestPixels, int smallestPixels) {
  const int width = std::max(1, box.width());
  const int height = std::max(1, box.height());
  smallestPixels = std::max(1, smallestPixels);
  FittedText fitted;
  for (int pixels = std::max(largestPixels, smallestPixels); pixels >= smallestPixels; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    fitted.Font = font;
    fitted.LineHeight = std::max(1, metrics.lineSpacing());
    fitted.Lines = WrappedLines(text, width, metrics);
    if (static_cast<int>(fitted.Lines.size()) * fitted.LineHeight <= height) return fitted;
  }
  // Too long for the box at any size: the lines that fit, the last showing that more would follow.
  const QFontMetrics metrics(fitted.Font);
  const std::size_t kept = static_cast<std::size_t>(std::max(1, height / fitted.LineHeight));
  fitted.Lines.resize(std::min(kept, fitted.Lines.size()));
  QString& last = fitted.Lines.back();
  while (!last.isEmpty() && metrics.horizontalAdvance(last + u'…') > width) last.chop(1);
  if (!last.isEmpty() && last.back().isHighSurrogate()) last.chop(1);
  last += u'…';
  fitted.Whole = false;
  return fitted;
}

void DrawFittedText(QPainter& painter, const FittedText& text, int left, int top) {
  painter.setFont(text.Font);
  const int ascent = QFontMetrics(text.Font).ascent();
  for (std::size_t i = 0; i < text.Lines.size(); ++i)
    painter.drawText(left, top + static_cast<int>(i) * text.LineHeight + ascent, text.Lines[i]);
}

}  // namespace vl
