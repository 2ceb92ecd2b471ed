#include "platform/text/WordWrap.h"

namespace vl {

std::vector<QString> WrapParagraph(const QString& para, int width,
                                   const std::function<int(const QString&)>& measure) {
  std::vector<QString> lines;
  qsizetype pos = 0;
  const qsizetype n = para.size();
  while (pos < n) {
    // Take words while they fit; a word that does not fit on an empty line stays there alone.
    qsizetype end = pos;
    qsizetype lastFit = -1;
    while (end < n) {
      qsizetype wordEnd = end;
      while (wordEnd < n && para[wordEnd] == u' ') ++wordEnd;
      while (wordEnd < n && para[wordEnd] != u' ') ++wordEnd;
      const int w = measure(para.mid(pos, wordEnd - pos));
      if (w > width && lastFit >= 0) break;
      lastFit = wordEnd;
      end = wordEnd;
      if (w > width) break;
    }
    QString line = para.mid(pos, lastFit - pos);
    while (line.endsWith(u' ')) line.chop(1);
    lines.push_back(line);
    pos = lastFit;
    while (pos < n && para[pos] == u' ') ++pos;  // blanks at a break belong to no line
  }
  return lines;
}

}  // namespace vl
