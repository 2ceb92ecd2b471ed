#include "editor/browsers/ThumbnailCache.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/picture/ImageFileSave.h"
#include "pool/Exceptions.h"
#include "pool/LocalDateTime.h"
#include "pool/RegularFile.h"

namespace vl::browsers {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNameBytes = 255;
// A cached thumbnail is a small bitmap; anything larger is not one of ours.
constexpr std::int64_t kMaxCacheFileBytes = std::int64_t{64} << 20;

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

// A character that a cache name would confuse with a stand-in ("+" for a separator, "'" for a dot,
// "-" for a drive's colon, "~" before the hash of a long name) or with this escape itself, written as
// "%" and two hexadecimal digits.
std::string Escaped(char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const unsigned char code = static_cast<unsigned char>(c);
  return {'%', kHex[code >> 4], kHex[code & 0xF]};
}

}  // namespace

FileStamp ReadFileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::int64_t>(st.st_size), vl::LocalDateTimeOf(st.st_mtime)};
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
  vl::CivilFromDays(days - vl::kUnixEpochDay, y, m, d);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld %02u %02u %02lld %02lld %02lld", y, m, d, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return text;
}

std::string CacheFileName(const std::string& sourcePath, const FileStamp& stamp) {
  // A path of this system (from "/") may hold ":" and "\\" as plain characters of a name; only a
  // Windows path reads them as the drive mark and a separator.
  const bool windowsPath = sourcePath.empty() || sourcePath.front() != '/';
  std::string mapped;
  mapped.reserve(sourcePath.size());
  for (const char c : sourcePath) {
    if (c == '/' || (c == '\\' && windowsPath))
      mapped += '+';
    else if (c == ':' && windowsPath)
      mapped += '-';
    else if (c == '.')
      mapped += '\'';
    else if (c == '%' || c == '+' || c == '\'' || c == '~' || c == ':' || c == '\\')
      mapped += Escaped(c);
    else
      mapped += c;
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

std::optional<QImage> TThumbnailCache::Load(const std::string& sourcePath, const FileStamp& stamp,
                                            QSize view) const {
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
  // Read only as a regular file: a FIFO put in the cache folder would hold the worker for good.
  std::string bytes;
  vl::RegularFile file = vl::RegularFile::Open(cachePath);
  if (file.ReadAll(bytes, kMaxCacheFileBytes) != vl::RegularFile::ReadResult::Ok) return std::nullopt;
  QImage picture;
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                            "BMP") ||
      picture.isNull())
    return std::nullopt;
  if (view.isValid() && picture.width() < view.width() && picture.height() < view.height()) {
    fs::remove(cachePath, ec);
    return std::nullopt;
  }
  return picture;
}

void TThumbnailCache::Save(const std::string& sourcePath, const FileStamp& stamp,
                           const QImage& picture) const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  ReplaceFileWithImage(PathOf(sourcePath, stamp), picture, "BMP");
}

}  // namespace vl::browsers
