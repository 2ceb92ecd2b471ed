/*
 * Turns text, URLs, colours and lengths into the forms HTML content and attributes take.
 * HTMLEncodeText walks the text one character at a time through NextChar, which takes a
 * well-formed UTF-8 sequence or else reads a single byte as Windows-1252, and then writes each
 * character as itself, a named entity or a numeric reference. HTMLEncodeUrl works byte by byte
 * without decoding. HTMLColor and HTMLLengthText are separate formatters, and no function keeps
 * state between calls.
 */
#include "publish/HTMLEncoding_VL.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// HTML 4 entity names of U+00A0 to U+00FF.
constexpr const char* kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Windows-1252 code points of the bytes 0x80 to 0x9F; 0xFFFD where the code page has none.
constexpr char32_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The character at `pos` and its length in bytes: a valid UTF-8 sequence, or one byte read as
// Windows-1252.
char32_t NextChar(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t need = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // The lead byte sets how many continuation bytes follow and the smallest code point that length
  // may carry. A stray continuation byte (0x80 to 0xBF) or a byte of 0xF8 and above leaves `need`
  // at 0, so the byte is invalid.
  if ((lead & 0xE0) == 0xC0)
    need = 1, cp = lead & 0x1F, min = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    need = 2, cp = lead & 0x0F, min = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    need = 3, cp = lead & 0x07, min = 0x10000;
  bool valid = need > 0;
  for (std::size_t i = 1; valid && i <= need; ++i) {
    if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80)
      valid = false;
    else
      cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  // Overlong forms, values beyond U+10FFFF and surrogates are rejected. For example, C0 AF decodes
  // to 0x2F, which is below `min` (0x80), so 0xC0 is read alone with length 1 and AF is decoded on
  // the next call.
  if (valid && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
    length = need + 1;
    return cp;
  }
  // In the fallback, bytes 0x80 to 0x9F go through the table. Bytes 0xA0 to 0xFF are already the
  // same code point.
  return lead < 0xA0 ? kCp1252High[lead - 0x80] : lead;
}

bool IsHex(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

}  // namespace

std::string HTMLEncodeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // `pos` advances by the length NextChar reports, so a multi-byte sequence is consumed whole and
  // never split.
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    const char32_t cp = NextChar(text, pos, length);
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // These three code points lie outside the 0xA0 to 0xFF name table but still have HTML 4
      // entity names.
      case 0x152:
        out += "&OElig;";
        break;
      case 0x153:
        out += "&oelig;";
        break;
      case 0x178:
        out += "&Yuml;";
        break;
      default:
        if (cp < 0x80)
          out += static_cast<char>(cp);
        else if (cp >= 0xA0 && cp <= 0xFF)
          out += std::string("&") + kLatin1Names[cp - 0xA0] + ";";
        else
          out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    }
    pos += length;
  }
  return out;
}

std::string HTMLEncodeUrl(const std::string& url) {
  static constexpr std::string_view kUnsafe = " \"<>\\^`{|}";
  std::string out;
  for (std::size_t i = 0; i < url.size(); ++i) {
    const char ch = url[i];
    const auto byte = static_cast<unsigned char>(ch);
    // A "%" followed by two hex digits is treated as an existing escape and kept, so an
    // already-encoded URL is not encoded twice. A "%" at the end, as in "50%", fails `i + 2 <
    // size` and becomes "%25".
    const bool escapeStart = ch == '%' && i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2]);
    if (byte < 0x21 || byte >= 0x7F || kUnsafe.find(ch) != std::string_view::npos ||
        (ch == '%' && !escapeStart)) {
      char buffer[4];
      // The four-byte buffer holds "%XX" and the terminator. A non-ASCII UTF-8 byte such as 0xC3
      // becomes "%C3".
      std::snprintf(buffer, sizeof buffer, "%%%02X", byte);
      out += buffer;
    } else if (ch == '&') {
      // "&" stays a URL separator but is written as an entity because the result goes into an
      // attribute.
      out += "&amp;";
    } else {
      out += ch;
    }
  }
  return out;
}

std::string HTMLColor(std::uint32_t color) {
  char buffer[8];
  // Red comes from the lowest byte, so 0x0000FF gives "#FF0000". Only the low three bytes are
  // written.
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return buffer;
}

std::string HTMLLengthText(std::int32_t length) {
  if (length == 0) return "";
  // Negation is done in 64 bits so INT32_MIN cannot overflow. -50 gives "50%".
  if (length < 0) return std::to_string(-static_cast<std::int64_t>(length)) + "%";
  // A relative length counts down from the top: 0x7FFFFFFE gives "1*".
  if (length >= 0x40000000) return std::to_string(2147483647 - length) + "*";
  return std::to_string(length);
}
