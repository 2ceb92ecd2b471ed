#include "pool/FastIniFile.h"

#include <fcntl.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "pool/Assert.h"
#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"

namespace {

inline unsigned char FoldByte(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

// Eight bytes at once with the ASCII capitals folded to lower case (every other byte unchanged), as
// FoldByte does one byte.
inline uint64_t FoldWord(uint64_t w) {
  constexpr uint64_t ones = 0x0101010101010101ull;
  constexpr uint64_t high = 0x8080808080808080ull;
  const uint64_t heptets = w & ~high;
  const uint64_t aboveZ = heptets + (0x7F - 'Z') * ones;  // high bit set where the byte is above 'Z'
  const uint64_t fromA = heptets + (0x80 - 'A') * ones;   // high bit set where the byte is 'A' or above
  const uint64_t upper = (fromA ^ aboveZ) & ~w & high;    // ASCII bytes from 'A' to 'Z'
  return w | (upper >> 2);                                // 0x80 >> 2 is the case bit 0x20
}

bool SameName(std::string_view a, std::string_view b) {
  return IniSameName(a, b);
}

// Shows control characters of a refused text visibly, so the message itself stays one line.
std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

bool HasLineBreakOrNul(std::string_view text) {
  // One pass over the bytes (find_first_of looks each byte up in the set of three).
  for (const char c : text)
    if (c == '\r' || c == '\n' || c == '\0') return true;
  return false;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The integer conversion of ReadInteger: leading blanks, then either a signed decimal number in the
// 32-bit range or an unsigned hexadecimal number ("$", "x", "X", "0x", "0X" prefix) of at most 32 bits,
// taken as a signed value. Nothing may follow the digits.
bool ParseInteger(std::string_view s, int& result) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return false;

  size_t hexStart = std::string_view::npos;
  if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
    hexStart = i + 1;
  } else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hexStart = i + 2;
  }
  if (hexStart != std::string_view::npos) {
    if (hexStart >= s.size()) return false;
    uint64_t value = 0;
    for (size_t k = hexStart; k < s.size(); ++k) {
      int digit = HexDigit(s[k]);
      if (digit < 0) return false;
      value = value * 16 + static_cast<uint64_t>(digit);
      if (value > 0xFFFFFFFFull) return false;
    }
    result = static_cast<int>(static_cast<uint32_t>(value));
    return true;
  }

  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  if (i == s.size()) return false;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
    if (value > limit) return false;
  }
  result = static_cast<int>(negative ? -value : value);
  return true;
}

// A floating-point number with "." or "," as its one decimal separator, surrounding blanks allowed.
bool ParseFloat(std::string_view text, double& result) {
  std::string s(TrimBlanks(text));
  if (s.empty()) return false;
  if (std::count(s.begin(), s.end(), '.') + std::count(s.begin(), s.end(), ',') > 1) return false;
  std::replace(s.begin(), s.end(), ',', '.');
  size_t start = 0;
  if (s[0] == '+') {
    start = 1;
    if (s.size() == 1 || s[1] == '-' || s[1] == '+') return false;
  }
  const char* first = s.data() + start;
  const char* last = s.data() + s.size();
  auto [end, ec] = std::from_chars(first, last, result, std::chars_format::general);
  return ec == std::errc() && end == last;
}

// ---- Dates: TDateTime counts days from 1899-12-30; the fraction is the time of day. ----

constexpr int64_t kEpochOffset = 25569;  // days from 1899-12-30 to 1970-01-01
constexpr int64_t kMsPerDay = 86400000;

int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Takes minDigits to maxDigits decimal digits from the front of s.
bool TakeNumber(std::string_view& s, int minDigits, int maxDigits, int& value) {
  int n = 0;
  value = 0;
  while (n < maxDigits && n < static_cast<int>(s.size()) && s[n] >= '0' && s[n] <= '9') {
    value = value * 10 + (s[n] - '0');
    ++n;
  }
  if (n < minDigits) return false;
  s.remove_prefix(static_cast<size_t>(n));
  return true;
}

bool TakeChar(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// "YYYY-MM-DD" at the front of s; the day count since 1899-12-30.
bool TakeDate(std::string_view& s, double& days) {
  int y, m, d;
  if (!TakeNumber(s, 4, 4, y) || !TakeChar(s, '-') || !TakeNumber(s, 1, 2, m) || !TakeChar(s, '-') ||
      !TakeNumber(s, 1, 2, d)) {
    return false;
  }
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  days = static_cast<double>(DaysFromCivil(y, m, d) + kEpochOffset);
  return true;
}

// "HH:MM" or "HH:MM:SS" at the front of s; the fraction of a day.
bool TakeTime(std::string_view& s, double& fraction) {
  int h, m, sec = 0;
  if (!TakeNumber(s, 1, 2, h) || !TakeChar(s, ':') || !TakeNumber(s, 1, 2, m)) return false;
  if (!s.empty() && s.front() == ':') {
    s.remove_prefix(1);
    if (!TakeNumber(s, 1, 2, sec)) return false;
  }
  if (h > 23 || m > 59 || sec > 59) return false;
  fraction = static_cast<double>((h * 3600 + m * 60 + sec) * 1000) / kMsPerDay;
  return true;
}

// Joins a date and a time of day the way TDateTime does for dates before 1899-12-30: the time
// fraction counts away from zero.
double JoinDateTime(double days, double fraction) {
  return days < 0 ? days - fraction : days + fraction;
}

bool ParseDate(std::string_view text, double& result) {
  std::string_view s = TrimBlanks(text);
  return TakeDate(s, result) && s.empty();
}

bool ParseTime(std::string_view text, double& result) {
  std::string_view s = TrimBlanks(text);
  return TakeTime(s, result) && s.empty();
}

bool ParseDateTime(std::string_view text, double& result) {
  std::string_view s = TrimBlanks(text);
  std::string_view timeOnly = s;
  double fraction = 0;
  if (TakeTime(timeOnly, fraction) && timeOnly.empty()) {
    result = fraction;
    return true;
  }
  double days = 0;
  if (!TakeDate(s, days)) return false;
  if (!s.empty()) {
    if (!TakeChar(s, ' ') || !TakeTime(s, fraction) || !s.empty()) return false;
  }
  result = JoinDateTime(days, fraction);
  return true;
}

struct DateTimeParts {
  int year, month, day;
  int64_t msOfDay;
};

// Splits a date-time into calendar date and milliseconds of the day (rounded to the millisecond).
// Values outside the years 1..9999, and NaN or infinity, cannot be written.
bool SplitDateTime(double value, DateTimeParts& parts) {
  if (!std::isfinite(value) || value < -693594.0 || value >= 2958466.0) return false;
  double whole = std::trunc(value);
  int64_t ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {
    whole += value < 0 ? -1 : 1;
    ms = 0;
  }
  CivilFromDays(static_cast<int64_t>(whole) - kEpochOffset, parts.year, parts.month, parts.day);
  if (parts.year < 1 || parts.year > 9999) return false;
  parts.msOfDay = ms;
  return true;
}

std::string TwoDigits(int64_t v) {
  return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::string FormatDate(const DateTimeParts& p) {
  std::string year = std::to_string(p.year);
  return std::string(4 - year.size(), '0') + year + "-" + TwoDigits(p.month) + "-" + TwoDigits(p.day);
}

std::string FormatTime(const DateTimeParts& p) {
  const int64_t seconds = p.msOfDay / 1000;
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

// General format with up to 15 significant digits, the shortest that gives the value at that
// precision; "." as separator whatever the locale (std::to_chars ignores it).
std::string FormatFloat(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  VL_ASSERT(ec == std::errc(), "Floating-point formatting failed");
  std::string_view text(buffer, static_cast<size_t>(end - buffer));

  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t ePos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::string_view expText = text.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  std::string out = negative ? "-" : "";
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      const size_t intDigits = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits + std::string(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
      }
    } else {
      out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    // Appended piece by piece (GCC 12 warns wrongly about a literal joined to a temporary string).
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    if (exponent < 0) out += '-';
    out += std::to_string(std::abs(exponent));
  }
  return out;
}

[[noreturn]] void FailOpen(const std::string& fileName, const std::string& reason) {
  throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
}

// The whole file into Bytes (Size of them); false when it does not exist (a missing file is an empty
// INI). Anything that exists but is no regular file (a folder, a device, a pipe) is refused: it could
// block or never end.
bool ReadWholeFile(const std::string& fileName, std::unique_ptr<char[]>& bytes, size_t& size) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    FailOpen(fileName, std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    FailOpen(fileName, std::strerror(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    FailOpen(fileName, S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "It is not a regular file.");
  }
  // Read straight into the result, left uninitialised (every byte used is read); the size is only a
  // first guess (the file may change meanwhile).
  size_t used = 0;
  size_t capacity = static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 1;
  bytes = std::make_unique_for_overwrite<char[]>(capacity);
  for (;;) {
    if (used == capacity) {
      auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
      std::memcpy(larger.get(), bytes.get(), used);
      bytes = std::move(larger);
      capacity *= 2;
    }
    const ssize_t got = ::read(fd, bytes.get() + used, capacity - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      FailOpen(fileName, std::strerror(error));
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  size = used;
  ::close(fd);
  return true;
}

}  // namespace

// ---- Comparison ----

namespace {

int CompareFolded(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldByte(a[i]);
    const unsigned char y = FoldByte(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int IniCompareNames(std::string_view a, std::string_view b) {
  return CompareFolded(a, b);
}

// ---- TIniTextStore ----

namespace {
// Blocks grow with what the store holds, up to this size, so a store that keeps a few names takes
// little and a large one takes few allocations.
constexpr size_t kFirstBlock = 256;
constexpr size_t kLargestBlock = 64 * 1024;
}  // namespace

TIniTextStore& TIniTextStore::operator=(TIniTextStore&& other) noexcept {
  if (this != &other) {
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    free_ = std::exchange(other.free_, nullptr);
    left_ = std::exchange(other.left_, 0);
    held_ = std::exchange(other.held_, 0);
  }
  return *this;
}

void TIniTextStore::Reserve(size_t size, size_t blockSize) {
  if (size <= left_) return;
  size = std::max(size, blockSize);
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  free_ = blocks_.back().get();
  left_ = size;
  held_ += size;
}

std::string_view TIniTextStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  // A new block leaves the old ones in place, so Text may lie in one of them.
  if (text.size() > left_) Reserve(std::max(text.size(), std::clamp(held_, kFirstBlock, kLargestBlock)));
  char* kept = free_;
  std::memcpy(kept, text.data(), text.size());
  free_ += text.size();
  left_ -= text.size();
  return {kept, text.size()};
}

void TIniTextStore::Clear() {
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
  held_ = 0;
}

// ---- TDualStrings ----

TDualStrings& TDualStrings::operator=(TDualStrings&& other) noexcept {
  if (this != &other) {
    own_ = std::move(other.own_);  // the buffer moves with it, so first_ stays valid
    other.own_.clear();
    first_ = std::exchange(other.first_, nullptr);
    count_ = std::exchange(other.count_, 0);
    written_ = std::move(other.written_);
    foreignBegin_ = std::exchange(other.foreignBegin_, nullptr);
    foreignEnd_ = std::exchange(other.foreignEnd_, nullptr);
  }
  return *this;
}

int TDualStrings::IndexOfName(std::string_view name) const {
  for (size_t i = 0; i < count_; ++i) {
    if (SameName(first_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

void TDualStrings::AddLine(std::string_view line) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    Add(std::string_view(), line);
  } else {
    Add(line.substr(0, eq), line.substr(eq + 1));
  }
}

void TDualStrings::Reserve(int count) {
  Own().reserve(static_cast<size_t>(std::max(count, 0)));
  first_ = own_.data();
}

void TDualStrings::Add(std::string_view name, std::string_view value) {
  std::vector<TEntry>& own = Own();
  own.push_back({Keep(name), Keep(value)});
  first_ = own.data();
  count_ = own.size();
}

std::string_view TDualStrings::Name(int i) const {
  VL_ASSERT(i >= 0 && i < Count(), "TDualStrings.Name: index out of range");
  return first_[i].name;
}

std::string_view TDualStrings::Value(int i) const {
  VL_ASSERT(i >= 0 && i < Count(), "TDualStrings.Value: index out of range");
  return first_[i].value;
}

void TDualStrings::SetName(int i, std::string_view name) {
  VL_ASSERT(i >= 0 && i < Count(), "TDualStrings.SetName: index out of range");
  Replace(first_[i].name, name);
}

void TDualStrings::SetValue(int i, std::string_view value) {
  VL_ASSERT(i >= 0 && i < Count(), "TDualStrings.SetValue: index out of range");
  Replace(first_[i].value, value);
}

std::vector<TDualStrings::TEntry>& TDualStrings::Own() {
  if (count_ != 0 && first_ != own_.data()) {
    // Room for a few more at once: a section that grows once mostly grows again.
    own_.reserve(count_ + 4);
    own_.assign(first_, first_ + count_);
    first_ = own_.data();
  }
  return own_;
}

std::string_view TDualStrings::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (!written_) written_ = std::make_unique<TWritten>();
  written_->liveBytes += text.size();
  return written_->store.Keep(text);
}

bool TDualStrings::Owned(std::string_view text) const {
  const std::less<const char*> before;
  return before(text.data(), foreignBegin_) || !before(text.data(), foreignEnd_);
}

void TDualStrings::Replace(std::string_view& field, std::string_view text) {
  // The same bytes again (a writer setting a key to what it holds, or the name in the case it has):
  // nothing to copy and nothing left behind.
  if (field == text) return;
  // Kept first: Text may be this very field or another entry's, which stays in place until then.
  const std::string_view kept = Keep(text);
  if (!field.empty() && Owned(field)) {
    written_->liveBytes -= field.size();
    written_->deadBytes += field.size();
  }
  field = kept;
  // A key rewritten over and over would otherwise grow the store without bound. Compacting once the
  // dead bytes outweigh the live ones (and a few KB) costs at most one copy per byte written.
  constexpr size_t kSlack = 4096;
  if (written_ && written_->deadBytes > written_->liveBytes + kSlack) Compact();
}

void TDualStrings::Compact() {
  TIniTextStore fresh;
  fresh.Reserve(written_->liveBytes);
  for (TEntry& entry : Entries()) {
    if (!entry.name.empty() && Owned(entry.name)) entry.name = fresh.Keep(entry.name);
    if (!entry.value.empty() && Owned(entry.value)) entry.value = fresh.Keep(entry.value);
  }
  written_->store = std::move(fresh);
  written_->deadBytes = 0;
}

// ---- TCustomFastIniFile: typed values on top of ReadString / WriteString ----

int IniTextToInteger(std::string_view text, int def) {
  // A leading "0x" reads like "$": the conversion takes either prefix.
  int value = 0;
  return ParseInteger(text, value) ? value : def;
}

bool IniTextToBool(std::string_view text, bool def) {
  return IniTextToInteger(text, def ? 1 : 0) != 0;
}

double IniTextToFloat(std::string_view text, double def) {
  double value = 0;
  return ParseFloat(text, value) ? value : def;
}

int TCustomFastIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
  return IniTextToInteger(ReadString(section, ident, ""), def);
}

void TCustomFastIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

bool TCustomFastIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomFastIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

TDateTime TCustomFastIniFile::ReadDate(const std::string& section, const std::string& ident,
                                       TDateTime def) const {
  double value = 0;
  return ParseDate(ReadString(section, ident, ""), value) ? value : def;
}

TDateTime TCustomFastIniFile::ReadDateTime(const std::string& section, const std::string& ident,
                                           TDateTime def) const {
  double value = 0;
  return ParseDateTime(ReadString(section, ident, ""), value) ? value : def;
}

double TCustomFastIniFile::ReadFloat(const std::string& section, const std::string& ident, double def) const {
  return IniTextToFloat(ReadString(section, ident, ""), def);
}

TDateTime TCustomFastIniFile::ReadTime(const std::string& section, const std::string& ident,
                                       TDateTime def) const {
  double value = 0;
  return ParseTime(ReadString(section, ident, ""), value) ? value : def;
}

namespace {
DateTimeParts SplitOrThrow(double value, const std::string& fileName) {
  DateTimeParts parts{};
  if (!SplitDateTime(value, parts)) {
    throw EConvertError("Cannot write the date-time value " + FormatFloat(value) + " to \"" + fileName +
                        "\": it lies outside the years 1 to 9999.");
  }
  return parts;
}
}  // namespace

void TCustomFastIniFile::WriteDate(const std::string& section, const std::string& ident, TDateTime value) {
  WriteString(section, ident, FormatDate(SplitOrThrow(value, FileName)));
}

void TCustomFastIniFile::WriteDateTime(const std::string& section, const std::string& ident,
                                       TDateTime value) {
  const DateTimeParts parts = SplitOrThrow(value, FileName);
  std::string text = FormatDate(parts);
  if (parts.msOfDay != 0) {
    text += ' ';
    text += FormatTime(parts);
  }
  WriteString(section, ident, text);
}

void TCustomFastIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  WriteString(section, ident, FormatFloat(value));
}

std::string IniFloatText(double value) {
  return FormatFloat(value);
}

void TCustomFastIniFile::WriteSectionEntries(const std::string& section, TDualStrings&& entries) {
  for (int i = 0; i < entries.Count(); ++i)
    WriteString(section, std::string(entries.Name(i)), std::string(entries.Value(i)));
}

void TCustomFastIniFile::WriteTime(const std::string& section, const std::string& ident, TDateTime value) {
  WriteString(section, ident, FormatTime(SplitOrThrow(value, FileName)));
}

// ---- TFastMemIniFile ----

TFastMemIniFile::TFastMemIniFile(const std::string& fileName) : TCustomFastIniFile(fileName) {
  LoadValues();
}

TFastMemIniFile::TFastMemIniFile(const std::string& fileName, TStartEmpty) : TCustomFastIniFile(fileName) {}

TFastMemIniFile::~TFastMemIniFile() = default;

void TFastMemIniFile::LoadValues() {
  if (FileName.empty()) return;
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  if (ReadWholeFile(FileName, bytes, size)) Parse(std::move(bytes), size);
}

namespace {

bool IsSectionHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Where the line that starts at From ends (the first CR or LF from there, or End), and its first "="
// before that end, or nullptr. Many bytes at a time, since the parse spends most of its time here.
const char* ScanLine(const char* from, const char* end, const char*& eq) {
  eq = nullptr;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i equal = _mm_set1_epi8('=');
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned breaks = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    if (eq == nullptr) {
      const unsigned equals = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, equal)));
      if (equals != 0 && (breaks == 0 || std::countr_zero(equals) < std::countr_zero(breaks)))
        eq = from + std::countr_zero(equals);
    }
    if (breaks != 0) return from + std::countr_zero(breaks);
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t high = 0x8080808080808080ull;
    // The lowest flagged byte of each mask is exact (a false flag only ever follows a true one, and the
    // first byte in memory is the lowest), which is all that is asked of them.
    const auto zeroBytes = [](uint64_t w) { return (w - ones) & ~w & high; };
    for (; end - from >= 8; from += 8) {
      uint64_t w;
      std::memcpy(&w, from, 8);
      const uint64_t breaks = zeroBytes(w ^ ('\r' * ones)) | zeroBytes(w ^ ('\n' * ones));
      if (eq == nullptr) {
        const uint64_t equals = zeroBytes(w ^ ('=' * ones));
        if (equals != 0 && (breaks == 0 || std::countr_zero(equals) < std::countr_zero(breaks)))
          eq = from + std::countr_zero(equals) / 8;
      }
      if (breaks != 0) return from + std::countr_zero(breaks) / 8;
    }
  }
  for (; from < end && *from != '\r' && *from != '\n'; ++from)
    if (eq == nullptr && *from == '=') eq = from;
  return from;
}

}  // namespace

void TFastMemIniFile::SetText(std::string_view text) {
  auto copy = std::make_unique_for_overwrite<char[]>(text.size());
  if (!text.empty()) std::memcpy(copy.get(), text.data(), text.size());
  Parse(std::move(copy), text.size());
}

void TFastMemIniFile::Parse(std::unique_ptr<char[]> text, size_t textSize) {
  const char* data = text.get();
  // The text ends at its first NUL byte.
  const char* nul = textSize == 0 ? nullptr : static_cast<const char*>(std::memchr(data, '\0', textSize));
  const char* const end = nul != nullptr ? nul : data + textSize;

  // Each section as its name and the range of its entries in one array of all entries (a guess of one
  // entry per 16 bytes spares most regrowths); their lists are made once the array holds still.
  struct TRead {
    std::string_view name;
    size_t first;
  };
  std::vector<TRead> read;
  std::vector<TDualStrings::TEntry> entries;
  entries.reserve(static_cast<size_t>(end - data) / 16 + 16);
  bool inSection = false;  // lines before the first section header are dropped
  // Whether the names come in sorted order, checked on the way.
  bool sorted = true;
  const char* pos = data;
  while (pos < end) {
    // A line ends at CR LF, a lone CR or a lone LF (so LF CR is two line ends).
    const char* eq;
    const char* lineEnd = ScanLine(pos, end, eq);
    const std::string_view line(pos, static_cast<size_t>(lineEnd - pos));
    pos = lineEnd + ((end - lineEnd >= 2 && lineEnd[0] == '\r' && lineEnd[1] == '\n') ? 2 : 1);

    if (line.empty() || line.front() == ';') continue;  // empty lines and comments are not kept
    if (IsSectionHeader(line)) {
      const std::string_view name = line.substr(1, line.size() - 2);
      if (sorted && !read.empty() && CompareFolded(read.back().name, name) > 0) sorted = false;
      read.push_back({name, entries.size()});
      inSection = true;
    } else if (inSection) {
      if (eq == nullptr) {
        entries.push_back({std::string_view(), line});
      } else {
        const size_t at = static_cast<size_t>(eq - line.data());
        entries.push_back({line.substr(0, at), line.substr(at + 1)});
      }
    }
  }

  // The guess is kept for the object's life: when long lines left much of it unused, it is trimmed while
  // nothing points into it yet.
  if (entries.capacity() - entries.size() > entries.size() / 2 + 64) entries.shrink_to_fit();
  auto lists = std::make_unique<TDualStrings[]>(read.size());
  SectionList sections;
  sections.reserve(read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    TDualStrings& list = lists[i];
    list.first_ = entries.data() + read[i].first;
    list.count_ = (i + 1 < read.size() ? read[i + 1].first : entries.size()) - read[i].first;
    list.foreignBegin_ = data;
    list.foreignEnd_ = end;
    sections.emplace_back(read[i].name, &list);
  }

  // Stable: sections of one name (in any case) keep their file order, so lookups find the first.
  // Files the system wrote are sorted already, which the parse has found out above.
  if (!sorted) {
    const auto less = [](const auto& a, const auto& b) { return IniCompareNames(a.first, b.first) < 0; };
    std::stable_sort(sections.begin(), sections.end(), less);
  }
  // The old sections go before the text and entries they point into.
  sections_ = std::move(sections);
  addedSections_.clear();
  ClearTaken();
  addedNames_.Clear();
  loadedSections_ = std::move(lists);
  loadedEntries_ = std::move(entries);  // the buffer moves with it: the lists' ranges stay valid
  text_ = std::move(text);
  sortedCount_ = sections_.size();
  sorted_.clear();
  ClearAdded();
  lastName_ = nullptr;
  lastSection_ = nullptr;
}

size_t TFastMemIniFile::TextSize() const {
  MergeAdded();
  size_t size = 0;
  for (const auto& [name, entries] : sections_) {
    size += name.size() + 6;
    for (const auto& entry : entries->Entries()) size += entry.name.size() + entry.value.size() + 3;
  }
  return size;
}

char* TFastMemIniFile::WriteText(char* out) const {
  // Through a cursor into a presized buffer: appending piece by piece costs more than the parse on
  // large files.
  const auto put = [&out](std::string_view piece) {
    if (!piece.empty()) std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  };
  for (const auto& [name, entries] : sections_) {
    *out++ = '[';
    put(name);
    *out++ = ']';
    *out++ = '\r';
    *out++ = '\n';
    for (const auto& entry : entries->Entries()) {
      put(entry.name);
      *out++ = '=';
      put(entry.value);
      *out++ = '\r';
      *out++ = '\n';
    }
    *out++ = '\r';
    *out++ = '\n';
  }
  return out;
}

std::string TFastMemIniFile::GetText() const {
  std::string text(TextSize(), '\0');
  WriteText(text.data());
  return text;
}

void TFastMemIniFile::UpdateFile() {
  // A buffer left uninitialised: every byte is written before the file gets it.
  const size_t size = TextSize();
  const auto text = std::make_unique_for_overwrite<char[]>(std::max<size_t>(size, 1));
  WriteText(text.get());
  vl::ReplaceFileAtomically(FileName, std::string_view(text.get(), size));
}

void TFastMemIniFile::Clear() {
  sections_.clear();
  addedSections_.clear();
  ClearTaken();
  loadedSections_.reset();
  loadedEntries_.clear();
  text_.reset();
  addedNames_.Clear();
  sortedCount_ = 0;
  sorted_.clear();
  ClearAdded();
  lastName_ = nullptr;
  lastSection_ = nullptr;
}

TFastMemIniFile::SectionList::const_iterator TFastMemIniFile::LowerBound(std::string_view name) const {
  const auto sortedEnd = sections_.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
  return std::lower_bound(sections_.begin(), sortedEnd, name, [](const auto& entry, std::string_view key) {
    return IniCompareNames(entry.first, key) < 0;
  });
}

void TFastMemIniFile::MergeAdded() const {
  if (sortedCount_ == sections_.size()) return;
  const auto less = [](const auto& a, const auto& b) { return IniCompareNames(a.first, b.first) < 0; };
  // The added sections are the ones behind the sorted part. Their names are unique, so the order among
  // them needs no stability. Each is sorted by its first 24 folded bytes as three big-endian numbers
  // first (names hold no NUL byte, so padding a shorter name with zeros keeps a prefix first); only
  // names that agree there are compared in full. Three, because the names a project writes agree in
  // their first eight bytes by the dozen ("Nodes123", "Nodes123 Object0", "Nodes1234 Object0").
  constexpr size_t kHeadWords = 3;
  struct Added {
    uint64_t head[kHeadWords];
    size_t index;
  };
  std::vector<Added> order(sections_.size() - sortedCount_);
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string_view name = sections_[sortedCount_ + i].first;
    Added& entry = order[i];
    for (size_t w = 0; w < kHeadWords; ++w) {
      uint64_t head = 0;
      for (size_t b = 8 * w; b < 8 * w + 8; ++b)
        head = (head << 8) | (b < name.size() ? FoldByte(name[b]) : 0);
      entry.head[w] = head;
    }
    entry.index = sortedCount_ + i;
  }
  std::sort(order.begin(), order.end(), [this](const Added& a, const Added& b) {
    for (size_t w = 0; w < kHeadWords; ++w)
      if (a.head[w] != b.head[w]) return a.head[w] < b.head[w];
    return IniCompareNames(sections_[a.index].first, sections_[b.index].first) < 0;
  });
  SectionList tail;
  tail.reserve(order.size());
  for (const Added& entry : order) tail.push_back(std::move(sections_[entry.index]));
  sections_.resize(sortedCount_);
  const size_t prefix = sections_.size();
  sections_.reserve(prefix + tail.size());
  for (auto& entry : tail) sections_.push_back(std::move(entry));
  // The merge keeps sorted sections before added ones of an equal name.
  if (prefix > 0)
    std::inplace_merge(sections_.begin(), sections_.begin() + static_cast<std::ptrdiff_t>(prefix),
                       sections_.end(), less);
  sortedCount_ = sections_.size();
  sorted_.clear();
  ClearAdded();
  // The section objects do not move, but the cached name is a member of a moved element.
  lastName_ = nullptr;
  lastSection_ = nullptr;
}

size_t TFastMemIniFile::FindAdded(std::string_view name) const {
  if (addedCount_ == 0) return static_cast<size_t>(-1);
  const size_t mask = added_.size() - 1;
  const uint64_t hash = IniFoldedNameHash(name);
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const TAddedSlot& probe = added_[slot];
    if (probe.entry == 0) return static_cast<size_t>(-1);
    if (probe.hash == hash && SameName(sections_[probe.entry - 1].first, name)) return probe.entry - 1;
  }
}

void TFastMemIniFile::InsertAdded(size_t index) {
  if ((addedCount_ + 1) * 2 > added_.size()) {
    // Grow to twice the size (at least 64 slots) and put every entry in again.
    std::vector<TAddedSlot> old(std::max<size_t>(64, added_.size() * 2));
    old.swap(added_);
    const size_t mask = added_.size() - 1;
    for (const TAddedSlot& entry : old) {
      if (entry.entry == 0) continue;
      size_t slot = entry.hash & mask;
      while (added_[slot].entry != 0) slot = (slot + 1) & mask;
      added_[slot] = entry;
    }
  }
  const size_t mask = added_.size() - 1;
  const uint64_t hash = IniFoldedNameHash(sections_[index].first);
  size_t slot = hash & mask;
  while (added_[slot].entry != 0) slot = (slot + 1) & mask;
  added_[slot] = {hash, index + 1};
  ++addedCount_;
}

void TFastMemIniFile::ClearAdded() const {
  added_.clear();
  addedCount_ = 0;
}

size_t TFastMemIniFile::FindSorted(std::string_view name) const {
  constexpr size_t npos = static_cast<size_t>(-1);
  // Few sections: a binary search is as quick as a table and needs none.
  if (sortedCount_ < 64) {
    auto it = LowerBound(name);
    if (it != sections_.begin() + static_cast<std::ptrdiff_t>(sortedCount_) && SameName(it->first, name))
      return static_cast<size_t>(it - sections_.begin());
    return npos;
  }
  // Each slot holds the section's index plus one in its low half (0: free) and the high half of its
  // name's hash as a tag, so a probe compares names only where the tags agree.
  const auto tagOf = [](uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; };
  if (sorted_.empty()) {
    // Built at the first lookup, in list order, so of several sections of one name the first is kept.
    sorted_.assign(std::bit_ceil(sortedCount_ * 2), 0);
    const size_t mask = sorted_.size() - 1;
    for (size_t i = 0; i < sortedCount_; ++i) {
      const uint64_t hash = IniFoldedNameHash(sections_[i].first);
      size_t slot = hash & mask;
      for (; sorted_[slot] != 0; slot = (slot + 1) & mask) {
        const uint64_t entry = sorted_[slot];
        if (tagOf(entry) == tagOf(hash) &&
            SameName(sections_[(entry & 0xFFFFFFFFu) - 1].first, sections_[i].first))
          break;
      }
      if (sorted_[slot] == 0) sorted_[slot] = tagOf(hash) | (i + 1);
    }
  }
  const size_t mask = sorted_.size() - 1;
  const uint64_t hash = IniFoldedNameHash(name);
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t entry = sorted_[slot];
    if (entry == 0) return npos;
    const size_t index = (entry & 0xFFFFFFFFu) - 1;
    if (tagOf(entry) == tagOf(hash) && SameName(sections_[index].first, name)) return index;
  }
}

TDualStrings* TFastMemIniFile::FindSection(std::string_view name) const {
  if (lastName_ != nullptr && SameName(*lastName_, name)) return lastSection_;
  // The section right after the last one found: the first of its name, since the last one's name differs.
  if (lastName_ != nullptr && lastSorted_ < sortedCount_ && lastSorted_ + 1 < sortedCount_ &&
      SameName(sections_[lastSorted_ + 1].first, name)) {
    ++lastSorted_;
    lastName_ = &sections_[lastSorted_].first;
    lastSection_ = sections_[lastSorted_].second;
    return lastSection_;
  }
  TDualStrings* found = nullptr;
  const std::string_view* foundName = nullptr;
  size_t foundSorted = static_cast<size_t>(-1);
  if (const size_t sorted = FindSorted(name); sorted != static_cast<size_t>(-1)) {
    found = sections_[sorted].second;
    foundName = &sections_[sorted].first;
    foundSorted = sorted;
  } else if (const size_t added = FindAdded(name); added != static_cast<size_t>(-1)) {
    found = sections_[added].second;
    foundName = &sections_[added].first;
  }
  if (found != nullptr) {
    lastName_ = foundName;
    lastSection_ = found;
    lastSorted_ = foundSorted;
  }
  return found;
}

TDualStrings* TFastMemIniFile::AddSection(std::string_view name) {
  auto entries = std::make_unique<TDualStrings>();
  // Written sections usually get several entries: room for a few at once spares the first regrowths.
  entries->Reserve(8);
  addedSections_.push_back(std::move(entries));
  return AddSection(name, addedSections_.back().get());
}

TDualStrings* TFastMemIniFile::TakeCopy(const TDualStrings& source) {
  const std::span<const TDualStrings::TEntry> list = source.Entries();
  size_t bytes = 0;
  for (const TDualStrings::TEntry& entry : list) bytes += entry.name.size() + entry.value.size();
  // The section's text in one piece of one block, so one range tells its text from text written later.
  constexpr size_t kTakenTextBlock = 64 * 1024;
  takenText_.Reserve(bytes, kTakenTextBlock);
  if (list.size() > takenEntriesLeft_) {
    constexpr size_t kTakenEntryBlock = 1024;
    const size_t count = std::max(list.size(), kTakenEntryBlock);
    takenEntryBlocks_.push_back(std::make_unique_for_overwrite<TDualStrings::TEntry[]>(count));
    takenEntriesFree_ = takenEntryBlocks_.back().get();
    takenEntriesLeft_ = count;
  }
  TDualStrings& taken = takenSections_.emplace_back();
  taken.first_ = takenEntriesFree_;
  taken.count_ = list.size();
  takenEntriesFree_ += list.size();
  takenEntriesLeft_ -= list.size();
  const char* begin = nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string_view name = takenText_.Keep(list[i].name);
    const std::string_view value = takenText_.Keep(list[i].value);
    taken.first_[i] = {name, value};
    if (begin == nullptr) begin = !name.empty() ? name.data() : !value.empty() ? value.data() : nullptr;
  }
  if (begin != nullptr) {
    taken.foreignBegin_ = begin;
    taken.foreignEnd_ = begin + bytes;
  }
  return &taken;
}

void TFastMemIniFile::ClearTaken() {
  takenSections_.clear();
  takenEntryBlocks_.clear();
  takenEntriesFree_ = nullptr;
  takenEntriesLeft_ = 0;
  takenText_.Clear();
}

TDualStrings* TFastMemIniFile::AddSection(std::string_view name, TDualStrings* entries) {
  // Appended; the merge puts it after any sections of the same name, so the first one in the list stays
  // the one lookups find.
  if (sections_.capacity() == sections_.size()) sections_.reserve(std::max<size_t>(16, sections_.size() * 2));
  sections_.emplace_back(addedNames_.Keep(name), entries);
  InsertAdded(sections_.size() - 1);
  // The append may have moved the names: the cache now points at the new section.
  lastName_ = &sections_.back().first;
  lastSection_ = entries;
  lastSorted_ = static_cast<size_t>(-1);  // not in the sorted part
  return entries;
}

std::string TFastMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                        const std::string& def) const {
  const TDualStrings* entries = FindSection(section);
  if (entries == nullptr) return def;
  const int i = entries->IndexOfName(ident);
  return i < 0 ? def : std::string(entries->Value(i));
}

void TFastMemIniFile::WriteString(const std::string& section, const std::string& ident,
                                  const std::string& value) {
  // A line break or NUL would end the line early on the next load: the rest would become another
  // entry or even a section header of its own.
  const char* refused = HasLineBreakOrNul(section) ? "section name"
                        : HasLineBreakOrNul(ident) ? "entry name"
                        : HasLineBreakOrNul(value) ? "value"
                                                   : nullptr;
  if (refused != nullptr) {
    throw Exception("Cannot write entry \"" + Visible(ident) + "\" of section \"" + Visible(section) +
                    "\" to \"" + FileName + "\": the " + refused +
                    " contains a line break or NUL character, which the file cannot hold.");
  }

  TDualStrings* entries = FindSection(section);
  if (entries == nullptr) entries = AddSection(section);
  const int i = entries->IndexOfName(ident);
  if (i >= 0) {
    entries->SetName(i, ident);
    entries->SetValue(i, value);
  } else if (ident.find('=') == std::string::npos) {
    entries->Add(ident, value);  // what the line below would split into
  } else {
    entries->AddLine(ident + "=" + value);
  }
}

void TFastMemIniFile::WriteSectionEntries(const std::string& section, TDualStrings&& entries) {
  if (entries.Count() == 0) return;  // as no write at all: a section appears with its first entry
  const auto takenWhole = [&] {
    if (HasLineBreakOrNul(section)) return false;
    // A section holds a few dozen entries at most: a pairwise check costs less than a table. Each name
    // gets a tag of its length and folded first and last bytes, so only names with equal tags are
    // compared in full.
    static thread_local std::vector<uint32_t> tags;
    tags.clear();
    const std::span<const TDualStrings::TEntry> list = std::as_const(entries).Entries();
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string_view name = list[i].name;
      if (HasLineBreakOrNul(name) || HasLineBreakOrNul(list[i].value) || name.find('=') != std::string::npos)
        return false;
      const uint32_t tag = name.empty() ? 0
                                        : (static_cast<uint32_t>(name.size()) << 16) |
                                              (static_cast<uint32_t>(FoldByte(name.front())) << 8) |
                                              FoldByte(name.back());
      for (size_t k = 0; k < i; ++k)
        if (tags[k] == tag && SameName(list[k].name, name)) return false;
      tags.push_back(tag);
    }
    return true;
  };
  if (FindSection(section) == nullptr && takenWhole()) {
    AddSection(section, TakeCopy(entries));
    return;
  }
  // Otherwise exactly as entry by entry, refusals and all.
  TCustomFastIniFile::WriteSectionEntries(section, std::move(entries));
}

void TFastMemIniFile::ReadSection(const std::string& section, std::vector<std::string>& strings) const {
  strings.clear();
  const TDualStrings* entries = FindSection(section);
  if (entries == nullptr) return;
  for (int i = 0; i < entries->Count(); ++i) strings.emplace_back(entries->Name(i));
}

void TFastMemIniFile::ReadSections(std::vector<std::string>& strings) const {
  MergeAdded();
  strings.clear();
  strings.reserve(sections_.size());
  for (const auto& section : sections_) strings.emplace_back(section.first);
}

void TFastMemIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& strings) const {
  strings.clear();
  const TDualStrings* entries = FindSection(section);
  if (entries == nullptr) return;
  for (int i = 0; i < entries->Count(); ++i) {
    std::string line(entries->Name(i));
    line += '=';
    line += entries->Value(i);
    strings.push_back(std::move(line));
  }
}

bool TFastMemIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  const TDualStrings* entries = FindSection(section);
  return entries != nullptr && entries->IndexOfName(ident) >= 0;
}

bool TFastMemIniFile::SectionExists(const std::string& section) const {
  return FindSection(section) != nullptr;
}

// Over the folded bytes, a word at a time: names equal under the INI rule hash alike. Both halves of the
// result are used (the low bits pick a slot, the high half is the slot's tag), so each word is mixed
// into all of them.
uint64_t IniFoldedNameHash(std::string_view name) {
  const auto mix = [](uint64_t h) {
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
  };
  uint64_t h = 0xCBF29CE484222325ull ^ name.size();
  const char* p = name.data();
  size_t left = name.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = mix(h ^ FoldWord(w));
  }
  if (left > 0) {
    uint64_t w = 0;
    std::memcpy(&w, p, left);
    h = mix(h ^ FoldWord(w));
  }
  return mix(h);
}

bool IniSameName(std::string_view a, std::string_view b) {
  // A word at a time: lookups compare names of one length that mostly agree up to their last bytes
  // ("Nodes12 Object1" against "Nodes12 Object2"), and bytes that agree exactly need no folding.
  const size_t size = a.size();
  if (size != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    if (x != y && FoldWord(x) != FoldWord(y)) return false;
  }
  if (i < size) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, p + i, size - i);
    std::memcpy(&y, q + i, size - i);
    if (x != y && FoldWord(x) != FoldWord(y)) return false;
  }
  return true;
}
