#pragma once
// A file that is read as a whole (a picture, a sound, a song) is opened only when it is a regular
// file, and opening it never blocks. Opening a FIFO for reading waits for a writer, a device may wait
// for its hardware or never end, and a folder holds no bytes to read: a path naming any of them is
// refused before it is opened, and checked again on the open descriptor, so a file swapped for one
// in between is refused as well.

#include <cstdint>
#include <string>

namespace vl {

class RegularFile {
 public:
  enum class Problem { None, Missing, NotRegular, Unreadable };
  enum class ReadResult { Ok, TooLarge, Failed };

  // Opens path (following symbolic links) for reading; see Fault for why it did not open.
  static RegularFile Open(const std::string& path);

  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  Problem Fault() const { return problem_; }
  // The system's reason (errno) when the file is missing or cannot be read; 0 otherwise.
  int Error() const { return error_; }
  // The descriptor, owned by this object; -1 when not open.
  int Fd() const { return fd_; }

  // Reads the whole file from its start into bytes. A file larger than limit bytes is not read.
  ReadResult ReadAll(std::string& bytes, std::int64_t limit);

 private:
  void Close();

  int fd_ = -1;
  Problem problem_ = Problem::Missing;
  int error_ = 0;
};

}  // namespace vl
