#pragma once
// The thumbnail cache: one BMP file per thumbnail that was slow to make, in the cache folder. The
// file's name is the key (the source's path, size and modification time); the file's own
// modification time is its validity stamp: a cache file older than its source is stale.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "pool/FastIniFile.h"  // TDateTime

namespace vl::browsers {

// What identifies a source file's version in the cache name.
struct FileStamp {
  std::int64_t Size = 0;
  TDateTime Modified = 0;  // local time
  bool Known() const { return Size != 0 || Modified != 0; }
};

// The stamp of a file read from the file system (local time, whole seconds, like the file
// finder's); an empty stamp when the file cannot be read.
FileStamp ReadFileStamp(const std::string& path);

// The date part of a cache name: "YYYY MM DD hh mm ss", the same on every system and locale.
std::string CacheNameDate(TDateTime date);

// The cache file name of a source: the path with "/" as "+" and "." as "'" (in a Windows path, one
// not from "/", also "\" as "+" and ":" as "-"), then the decimal size, the date and ".VLT". The
// characters that would make two paths' names alike ("%", "+", "'", "~", and in a path from "/" also
// ":" and "\") are written as "%" and two hexadecimal digits; a path without them keeps the name it
// always had. A name longer than a file system allows (255 bytes) keeps what fits of the path's start
// and a hash over the whole name, so that long paths still get distinct names.
std::string CacheFileName(const std::string& sourcePath, const FileStamp& stamp);

class TThumbnailCache {
 public:
  explicit TThumbnailCache(std::string folder) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }
  std::string PathOf(const std::string& sourcePath, const FileStamp& stamp) const;

  // The cached picture of the source; none when there is no cache file, when it cannot be read, or
  // when it is older than the source or too small for a view of view size (a stale or too small file
  // is deleted, so the thumbnail made anew takes its place). Only pictures shrunk to their view are
  // cached, so one that touches neither side of the view was made for a smaller view (a smaller
  // thumbnail size in the preferences); an empty view size takes any size.
  std::optional<QImage> Load(const std::string& sourcePath, const FileStamp& stamp, QSize view = {}) const;
  // Writes the picture as a BMP file (atomically; the folder is made when missing). Raises
  // Exception when it cannot be written.
  void Save(const std::string& sourcePath, const FileStamp& stamp, const QImage& picture) const;

 private:
  std::string folder_;
};

}  // namespace vl::browsers
