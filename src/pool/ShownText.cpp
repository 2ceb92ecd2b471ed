/*
 * Builds display text by decoding the bytes for display and copying each character, turning
 * control characters into \xNN escapes. The terminal and tool-tip forms are both built from
 * ShownQString.
 */
#include "pool/ShownText.h"

#include <QUtf8StringView>

#include "pool/kestroStrings.h"

namespace vl {
namespace {

bool IsControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void AppendEscape(QString& out, unsigned byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += QLatin1String("\\x");
  out += QLatin1Char(kHex[(byte >> 4) & 0x0F]);
  out += QLatin1Char(kHex[byte & 0x0F]);
}

}  // namespace

QString ShownQString(std::string_view bytes, ShownBreaks breaks) {
  const std::string text(bytes);
  // Checked on the raw bytes, since only they tell whether a C1 control arrived as two UTF-8 bytes
  // or one byte.
  const bool utf8 = QUtf8StringView(text).isValidUtf8();
  const QString read = ToDisplayQString(text);
  QString out;
  out.reserve(read.size());
  for (qsizetype i = 0; i < read.size(); ++i) {
    const char16_t c = read[i].unicode();
    if (breaks == ShownBreaks::Kept) {
      // A \r right before \n is dropped so "\r\n" shows as one break; a lone \r falls through and
      // is escaped as \x0D.
      if (c == u'\r' && i + 1 < read.size() && read[i + 1] == u'\n') continue;
      if (c == u'\n' || c == u'\t') {
        out += QChar(c);
        continue;
      }
    }
    if (!IsControl(c)) {
      out += QChar(c);
      continue;
    }
    // In UTF-8 a C1 control is two bytes; read as Windows-1252 only the five undefined bytes stay
    // controls, each one byte.
    if (utf8 && c >= 0x80) AppendEscape(out, 0xC2);
    // Control characters are at most 0x9F, so one escape holds each; for example, ESC becomes
    // \x1B.
    AppendEscape(out, c);
  }
  return out;
}

std::string ShownText(std::string_view bytes, ShownBreaks breaks) {
  return ShownQString(bytes, breaks).toUtf8().toStdString();
}

QString ShownToolTip(std::string_view bytes) {
  if (bytes.empty()) return {};  // no tip at all
  return QStringLiteral("<p style='white-space:pre'>") + ShownQString(bytes).toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace vl
