#include "editor/browsers/ThumbnailCache.h"

#include <sys/stat.h>

#include <QBuffer>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"

namespace vl::browsers {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNameBytes = 255;
// Days from 1899-12-30 (day 0 of TDateTime) to 1970-01-01.
constexpr long long kUnixEpochDay = 25569;

long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

std::uint64_t Fnv1a64(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The longest prefix of at most maxBytes that does not end inside a UTF-8 sequence.
std::string Utf8Prefix(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

FileStamp ReadFileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::tm local{};
  const std::time_t t = st.st_mtime;
  if (localtime_r(&t, &local) == nullptr) return {};
  const long long days = DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                       static_cast<unsigned>(local.tm_mday)) +
                         kUnixEpochDay;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return {static_cast<std::int64_t>(st.st_size), static_cast<double>(days) + seconds / 86400.0};
}

std::string CacheNameDate(TDateTime date) {
  if (!std::isfinite(date)) date = 0;
  long long days = static_cast<long long>(std::floor(date));
  long long seconds = std::llround((date - static_cast<double>(days)) * 86400.0);
  if (seconds >= 86400) {
    ++days;
    seconds -= 86400;
  }
  long long y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days - kUnixEpochDay, y, m, d);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld %02u %02u %02lld %02lld %02lld", y, m, d, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return text;
}

std::string CacheFileName(const std::string& sourcePath, const FileStamp& stamp) {
  std::string mapped = sourcePath;
  for (char& c : mapped) {
    if (c == ':')
      c = '-';
    else if (c == '/' || c == '\\')
      c = '+';
    else if (c == '.')
      c = '\'';
  }
  const std::string tail = std::to_string(stamp.Size) + CacheNameDate(stamp.Modified) + ".VLT";
  std::string name = mapped + tail;
  if (name.size() <= kMaxNameBytes) return name;
  char hash[24];
  std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a64(name)));
  const std::size_t room = kMaxNameBytes - tail.size() - std::string(hash).size();
  return Utf8Prefix(mapped, room) + hash + tail;
}

std::string TThumbnailCache::PathOf(const std::string& sourcePath, const FileStamp& stamp) const {
  std::string path = folder_;
  if (path.empty() || path.back() != '/') path += '/';
  return path + CacheFileName(sourcePath, stamp);
}

std::optional<QImage> TThumbnailCache::Load(const std::string& sourcePath, const FileStamp& stamp) const {
  const std::string cachePath = PathOf(sourcePath, stamp);
  std::error_code ec;
  if (!fs::is_regular_file(cachePath, ec)) return std::nullopt;
  const auto cacheTime = fs::last_write_time(cachePath, ec);
  if (ec) return std::nullopt;
  const auto sourceTime = fs::last_write_time(sourcePath, ec);
  if (!ec && cacheTime < sourceTime) {
    fs::remove(cachePath, ec);
    return std::nullopt;
  }
  QImage picture;
  if (!picture.load(QString::fromStdString(cachePath), "BMP") || picture.isNull()) return std::nullopt;
  return picture;
}

void TThumbnailCache::Save(const std::string& sourcePath, const FileStamp& stamp,
                           const QImage& picture) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (picture.isNull() || !picture.save(&buffer, "BMP"))
    throw Exception("The thumbnail could not be encoded");
  std::error_code ec;
  fs::create_directories(folder_, ec);
  ReplaceFileAtomically(PathOf(sourcePath, stamp), std::string_view(bytes.constData(), bytes.size()));
}

}  // namespace vl::browsers
