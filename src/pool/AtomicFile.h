#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a fresh
// temporary file in the target's folder, are flushed to disk, and the temporary file is renamed over
// the target. Readers see either the old content or the new one, never a mix.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vl {

// How many bytes longer than the file's own name the name of its temporary file may be. A file whose
// name is within the folder's limit less this much has its temporary named after it; a longer one,
// after a fitted form of its name, so any name the folder takes can be written.
constexpr std::size_t kAtomicTempNameExtra = 33;

// Where a producer hands the bytes of a file, in order, as it makes them.
using ByteSink = std::function<void(std::string_view bytes)>;

// Replaces the file `fileName` with `bytes`. An existing file keeps its permission bits; a symbolic
// link is followed, so the file it points at is replaced and the link stays, where the system would
// follow it: a link in a folder that others may write (sticky like /tmp or not) is followed only when
// it belongs to the user or to root, otherwise the write is refused naming the link. A folder, device,
// FIFO or socket at the end of the links is refused before anything is written: it stays what it is.
// On any failure the old file is untouched, no temporary file is left, and EFCreateError names
// `fileName`.
void ReplaceFileAtomically(const std::string& fileName, std::string_view bytes);

// The same replacement for content too large to hold in memory at once: `produce` hands the bytes to
// the sink it is given, piece by piece, and they go straight into the temporary file. The same
// guarantees hold: on any failure, a write that fails (EFCreateError naming `fileName`) or an
// exception from `produce` (passed on as it is), the old file is untouched and no temporary is left.
void ReplaceFileAtomically(const std::string& fileName, const std::function<void(const ByteSink&)>& produce);

// The writer both forms use: the temporary file is made by the constructor, filled by Write and put
// in place of the target by Commit. A writer destroyed before its Commit succeeded removes its
// temporary file and leaves the target as it was. Write and Commit raise EFCreateError naming the file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& fileName);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Fail(int error);
  void Flush();

  std::string fileName_;
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool hadFile_ = false;
  unsigned oldMode_ = 0;
  // Small pieces are gathered into writes of a useful size; large ones go through as they are.
  std::string buffer_;
};

// Removes the temporary files that writes of `fileName` by processes that no longer exist left
// beside it (a write killed midway leaves one). Temporaries of other files and of running processes
// stay. Failures are ignored: a left file only costs space.
void RemoveDeadTemporariesOf(const std::string& fileName);

}  // namespace vl
