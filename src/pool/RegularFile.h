#pragma once
// A file that is read as a whole (a picture, a sound, a song) is opened only when it is a regular
// file, and opening it never blocks. Opening a FIFO for reading waits for a writer, a device may wait
// for its hardware or never end, and a folder holds no bytes to read: a path naming any of them is
// refused before it is opened, and checked again on the open descriptor, so a file swapped for one
// in between is refused as well.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <streambuf>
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
  // Reads the file's first count bytes (fewer when it is shorter) into bytes.
  ReadResult ReadHead(std::string& bytes, std::size_t count);

  // Why the file did not open, naming it as `name`: "File "<name>" does not exist", "The file
  // "<name>" is not a regular file" or "Cannot open file "<name>". <reason>".
  std::string Refusal(const std::string& name) const;

  // The whole file at path, read as above; a file that did not open, is larger than limit bytes or
  // cannot be read raises EFOpenError naming it as `name`.
  static std::string ReadWhole(const std::string& path, std::int64_t limit, const std::string& name);

  // For readers that take a C stream: a stream over the file from its start, closed with the pointer;
  // null when the file is not open or no stream can be made. Streams of one file share its position:
  // use one at a time.
  struct StreamCloser {
    void operator()(std::FILE* stream) const;
  };
  using Stream = std::unique_ptr<std::FILE, StreamCloser>;
  Stream OpenStream() const;

  // For readers that take a std::istream: reads the open file from its start (std::istream in(&buffer)).
  // The file must outlive the buffer.
  class InputBuffer : public std::streambuf {
   public:
    explicit InputBuffer(const RegularFile& file) : fd_(file.Fd()) {}

   protected:
    int_type underflow() override;

   private:
    int fd_;
    std::int64_t offset_ = 0;
    char buffer_[4096];
  };

 private:
  void Close();

  int fd_ = -1;
  Problem problem_ = Problem::Missing;
  int error_ = 0;
};

}  // namespace vl
