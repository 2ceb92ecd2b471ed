#pragma once
// How values are written into HTML pages. Text is UTF-8 by convention; bytes that are not valid
// UTF-8 are read as Windows-1252, so text from older files still comes out as the intended letters.

#include <cstdint>
#include <string>

// Element text and attribute values: "&", "<", ">" and '"' become entity references, so user text
// can never turn into markup; the letters of ISO 8859-1 above 159 and OE, oe and Y-diaeresis become
// their HTML 4 entity names (&eacute;); any other non-ASCII character becomes a numeric reference.
std::string HTMLEncodeText(const std::string& text);

// A link or picture reference (src, href, background): bytes that cannot stand in a URL (blanks,
// quotes, angle brackets, "\", "^", "`", "{", "|", "}", control characters, non-ASCII bytes and a "%"
// that does not start an escape) are percent-encoded; the reserved characters that give a URL its
// structure (":/?#&=" and the like) stay, so "../index.html" and "page.html#top" keep working. The
// result is then safe inside a quoted attribute.
std::string HTMLEncodeUrl(const std::string& url);

// The colour value that means "no colour": the attribute is left out.
inline constexpr std::uint32_t HTMLNoColor = 0x20000000;
// "#RRGGBB" of a colour value with red in the lowest byte.
std::string HTMLColor(std::uint32_t color);

// A length of n percent, in the form the length attributes take (a negative number).
inline constexpr std::int32_t HTMLPercent(std::int32_t percent) {
  return percent < 0 ? percent : -percent;
}
// The text of a length: "" for 0, "n%" for a negative n, "(2147483647 - n)*" for n >= 0x40000000,
// otherwise the decimal number.
std::string HTMLLengthText(std::int32_t length);
