/*
 * Formats the raw bytes of one EXIF value as text, given its TIFF format code, its component count
 * and its byte order. RawExifValue cuts the count to the whole components the bytes hold and
 * quotes ASCII text with escapes. For other formats it joins up to kMaxRawComponents components.
 * Component reads each one through Unsigned and writes it as a decimal integer, a fraction, the
 * shortest round-trip real or two hex digits.
 */
#include "platform/metadata/ExifRawValue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vl::metadata {

namespace {

enum Format {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSByte = 6,
  kUndefined = 7,
  kSShort = 8,
  kSLong = 9,
  kSRational = 10,
  kFloat = 11,
  kDouble = 12
};

// Unknown codes take one byte per component, like bytes, ASCII and undefined data.
std::size_t ComponentSize(int format) {
  switch (format) {
    case kShort:
    case kSShort:
      return 2;
    case kLong:
    case kSLong:
    case kFloat:
      return 4;
    case kRational:
    case kSRational:
    case kDouble:
      return 8;
    default:
      return 1;
  }
}

// The unsigned number of `size` bytes at `at`, in the file's byte order.
std::uint64_t Unsigned(const unsigned char* at, std::size_t size, bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value |= std::uint64_t{at[bigEndian ? i : size - 1 - i]} << (8 * (size - 1 - i));
  return value;
}

// The shortest text that reads back as the same number of its own precision.
template <typename Real>
std::string Number(Real value) {
  char text[40];
  // Tries 1 to 17 significant digits and keeps the first text that reads back exactly; 17 digits
  // suffice for any double. For example, 0.1f gives "0.1".
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<Real>(std::strtod(text, nullptr)) == value) break;
  }
  return text;
}

std::string Component(int format, const unsigned char* at, bool bigEndian) {
  const std::size_t size = ComponentSize(format);
  // A rational reads its numerator from the first 4 bytes here and its denominator from the next 4
  // below; a double takes all 8 bytes.
  const std::uint64_t bits = Unsigned(at, size == 8 && format != kDouble ? 4 : size, bigEndian);
  switch (format) {
    case kByte:
    case kShort:
    case kLong:
      return std::to_string(bits);
    case kSByte:
      // The casts read the unsigned bits as two's complement, so the byte 0xFF shows as -1.
      return std::to_string(static_cast<std::int8_t>(bits));
    case kSShort:
      return std::to_string(static_cast<std::int16_t>(bits));
    case kSLong:
      return std::to_string(static_cast<std::int32_t>(bits));
    case kRational:
      return std::to_string(bits) + "/" + std::to_string(Unsigned(at + 4, 4, bigEndian));
    case kSRational:
      return std::to_string(static_cast<std::int32_t>(bits)) + "/" +
             std::to_string(static_cast<std::int32_t>(Unsigned(at + 4, 4, bigEndian)));
    case kFloat: {
      const auto word = static_cast<std::uint32_t>(bits);
      float value;
      std::memcpy(&value, &word, sizeof value);
      return Number(value);
    }
    case kDouble: {
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return Number(value);
    }
    default: {
      char hex[4];
      // Only one byte is read for these formats, so two hex digits and the NUL fit in hex.
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(bits));
      return hex;
    }
  }
}

std::string QuotedText(std::string_view bytes) {
  // The text ends at its closing NUL; NULs inside it are shown.
  if (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text + "\"";
}

}  // namespace

std::string RawExifValue(int format, std::string_view bytes, unsigned long components, bool bigEndian) {
  const std::size_t size = ComponentSize(format);
  // For example, 10 bytes of shorts declared as 8 components give 5 whole components, and 5 is
  // below 8, so 5 are shown.
  std::size_t count = bytes.size() / size;
  if (components < count) count = components;
  // ASCII components are single bytes, so count is a byte length here.
  if (format == kAscii) return QuotedText(bytes.substr(0, count));
  // Undefined data and unknown codes show hex bytes separated by blanks; numbers are separated by
  // commas.
  const char* separator = format == kUndefined || format < kByte || format > kDouble ? " " : ", ";
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string text;
  for (std::size_t i = 0; i < count && i < kMaxRawComponents; ++i) {
    if (i > 0) text += separator;
    text += Component(format, data + i * size, bigEndian);
  }
  // When the list was cut short, the full component count is appended.
  if (count > kMaxRawComponents) text += " ... (" + std::to_string(count) + " in all)";
  return text;
}

}  // namespace vl::metadata
