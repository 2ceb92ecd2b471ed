#include "platform/text/WordWrap.h"

#include "platform/text/LongestFit.h"

namespace vl {

std::vector<QString> WrapParagraph(const QString& para, int width,
                                   const std::function<int(const QString&)>& measure) {
  std::vector<QString> lines;
  qsizetype pos = 0;
  const qsizetype n = para.size();
  while (pos < n) {
    // The ends of the line's candidate words, found as far as the search looks.
    std::vector<qsizetype> ends;
    const auto exists = [&](std::size_t k) {
      while (ends.size() <= k) {
        qsizetype wordEnd = ends.empty() ? pos : ends.back();
        if (wordEnd >= n) return false;
        while (wordEnd < n && para[wordEnd] == u' ') ++wordEnd;
        while (wordEnd < n && para[wordEnd] != u' ') ++wordEnd;
        ends.push_back(wordEnd);
      }
      return true;
    };
    const auto fits = [&](std::size_t k) { return measure(para.mid(pos, ends[k] - pos)) <= width; };
    // Take words while they fit; a word that does not fit on an empty line stays there alone. The
    // line is measured a few times, not once for every word it takes.
    exists(0);
    const qsizetype lastFit = fits(0) ? ends[LongestFit(exists, fits)] : ends[0];
    QString line = para.mid(pos, lastFit - pos);
    while (line.endsWith(u' ')) line.chop(1);
    lines.push_back(line);
    pos = lastFit;
    while (pos < n && para[pos] == u' ') ++pos;  // blanks at a break belong to no line
  }
  return lines;
}

}  // namespace vl
