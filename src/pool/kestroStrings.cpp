/*
 * Text, path and integer helpers, plus the conversion between byte strings and Qt display text.
 * The path helpers share FileNamePart and IsSeparator, so "/" and "\" count alike wherever a name
 * is split from its folder. PathToFileUrl chains HasDriveLetter and EncodeUrlPath to build a file
 * URL. No function keeps state between calls except the constant tables inside EncodeUrlPath and
 * ToDisplayQString.
 */
#include "pool/kestroStrings.h"

#include <QString>
#include <climits>
#include <cmath>
#include <filesystem>

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The part of Path behind its last "/" or "\".
std::string FileNamePart(const std::string& Path) {
  const auto slash = Path.find_last_of("/\\");
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

bool HasDriveLetter(const std::string& Path) {
  // Path[1] is read only when the size is at least 2: otherwise c is 0, the letter test fails
  // first and the && stops before the index.
  const unsigned char c = Path.size() >= 2 ? static_cast<unsigned char>(Path[0]) : 0;
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && Path[1] == ':';
}

// Percent-encodes every byte that is not allowed as is in the path of a URL.
std::string EncodeUrlPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Letters, digits and the listed marks pass unchanged; "/" and ":" are among them, so folder
    // separators survive.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::string_view("-._~/!$&'()*+,;=:@").find(ch) != std::string_view::npos;
    if (plain) {
      out += ch;
    } else {
      // Two uppercase hex digits of the byte follow "%": a blank (0x20) becomes "%20", high nibble
      // 2 and low nibble 0.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string TextBeforeLast(const std::string& Text, char Ch) {
  const auto pos = Text.rfind(Ch);
  return pos == std::string::npos ? Text : Text.substr(0, pos);
}

std::string ReverseStr(const std::string& Text) {
  return std::string(Text.rbegin(), Text.rend());
}

std::string FileNameNoExt(const std::string& Path) {
  // The extension is looked for only in the name part, so a dot in a folder name does not count.
  // "dir/a.tar.gz" gives "a.tar", and ".profile" gives "".
  const std::string name = FileNamePart(Path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileNameBeforeFirstDot(const std::string& Path) {
  // "dir/a.tar.gz" gives "a" here.
  return TextBeforeFirstDot(FileNamePart(Path));
}

std::string TextBeforeFirstDot(const std::string& Text) {
  // When there is no dot, find returns npos and substr(0, npos) keeps the whole text.
  return Text.substr(0, Text.find('.'));
}

bool IndexInRange(int Index, const std::string& Text) {
  return Index >= 0 && static_cast<std::size_t>(Index) < Text.size();
}

char CharAt(int Index, const std::string& Text) {
  return IndexInRange(Index, Text) ? Text[static_cast<std::size_t>(Index)] : '\0';
}

bool CharAtIs(char Ch, int Index, const std::string& Text) {
  return IndexInRange(Index, Text) && Text[static_cast<std::size_t>(Index)] == Ch;
}

std::string ReadToken(char Delimiter, std::size_t& Pos, const std::string& Text) {
  // Pos is clamped so that a loop that adds 1 for the delimiter after the last token still stops.
  // For "a,b" with ',': from 0 it returns "a" with Pos 1; from 2 it returns "b" with Pos 3; from 4
  // it returns "" with Pos 3.
  if (Pos >= Text.size()) {
    Pos = Text.size();
    return "";
  }
  const std::size_t start = Pos;
  const auto end = Text.find(Delimiter, start);
  Pos = end == std::string::npos ? Text.size() : end;
  return Text.substr(start, Pos - start);
}

std::string CollapseBackslashes(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (const char c : Text)
    if (!(IsSeparator(c) && !out.empty() && out.back() == c)) out += c;
  return out;
}

std::string ReplaceAll(const std::string& Text, const std::string& Find, const std::string& Replacement) {
  if (Find.empty()) return Text;
  std::string out;
  std::size_t from = 0;
  // The next search starts behind the replaced occurrence, so matches never overlap and the
  // inserted text is never rescanned. "aaa" with Find "aa" and Replacement "b" gives "ba".
  for (auto at = Text.find(Find); at != std::string::npos; at = Text.find(Find, from)) {
    out.append(Text, from, at - from);
    out += Replacement;
    from = at + Find.size();
  }
  out.append(Text, from, std::string::npos);
  return out;
}

std::string PathToFileUrl(const std::string& Path) {
  if (HasDriveLetter(Path)) {
    // "X:\folder\name" -> "file:///X|/folder/name"
    std::string rest = Path.size() > 3 ? Path.substr(3) : "";
    for (char& c : rest)
      if (c == '\\') c = '/';
    return std::string("file:///") + Path[0] + "|/" + EncodeUrlPath(rest);
  }
  std::string path = Path;
  if (path.empty() || path[0] != '/') {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    // When the current folder cannot be resolved, the path stays relative and is still encoded.
    if (!ec) path = absolute.string();
  }
  return "file://" + EncodeUrlPath(path);
}

std::string StripTrailingBackslash(const std::string& Text) {
  // Only one separator goes: "a//" gives "a/".
  if (!Text.empty() && IsSeparator(Text.back())) return Text.substr(0, Text.size() - 1);
  return Text;
}

std::string DropFirstChars(const std::string& Text, int N) {
  if (N <= 0) return Text;
  if (static_cast<std::size_t>(N) >= Text.size()) return "";
  return Text.substr(static_cast<std::size_t>(N));
}

std::string DropLastChars(const std::string& Text, int N) {
  if (N <= 0) return Text;
  if (static_cast<std::size_t>(N) >= Text.size()) return "";
  return Text.substr(0, Text.size() - static_cast<std::size_t>(N));
}

int CenterOffset(int A, int B) {
  // Each half is truncated separately: A=5 and B=10 give 5 - 2 = 3.
  return B / 2 - A / 2;
}

int DivCeil(int A, int B) {
  // For negative A, truncating division already rounds up. A=7 and B=2 skip this branch and give
  // (7-1)/2+1 = 4; A=-7 gives -3 here.
  if (A < 0 || A % B == 0) return A / B;
  return (A - 1) / B + 1;
}

int IntMin(int A, int B) {
  return A < B ? A : B;
}
int SmallerOf(int A, int B) {
  return IntMin(A, B);
}
int IntMax(int A, int B) {
  return A > B ? A : B;
}
int LargerOf(int A, int B) {
  return IntMax(A, B);
}

namespace vl {

int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // The clamps come before floor so that the cast to int below never sees a value out of range.
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  const double lower = std::floor(value);
  const double fraction = value - lower;
  double result = lower;
  if (fraction > 0.5) {
    result = lower + 1;
  } else if (fraction == 0.5) {
    // On an exact tie, an even lower neighbour is kept, otherwise the upper one is taken. 2.5 has
    // lower 2 and gives 2; 3.5 has lower 3 and gives 4; -2.5 has lower -3 (odd) and gives -2.
    result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  }
  return static_cast<int>(result);
}

QString ToDisplayQString(const std::string& text) {
  // Windows-1252 code points of the bytes 0x80..0x9F; the five undefined bytes keep their own value.
  static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // fromRawData does not copy, which is enough because text outlives bytes inside this call. Pure
  // ASCII passes the UTF-8 test and is decoded as UTF-8.
  const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
  if (QUtf8StringView(bytes).isValidUtf8()) return QString::fromUtf8(bytes);
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Each byte becomes one character. Bytes outside 0x80..0x9F map to the code point of the same
    // value.
    out += QChar(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t(c));
  }
  return out;
}

std::string FromDisplayQString(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace vl
