/*
 * Builds a single-file executable by copying the extractor stub and then appending the work
 * folder's regular files. Each appended file is written as its name length, its name, its size and
 * its bytes, and a trailer of a check word and the stub size ends the file. PackSingleFile checks
 * the stub, then lists and sorts the work folder's names and adds the replayer library files below
 * it. It refuses the job before any writing when too many files would be packed. TPackWriter keeps
 * the output in a temporary file beside the target and renames it over the target only in Commit;
 * otherwise its destructor deletes the temporary file.
 */
#include "publish/SingleFileOutput_Prj.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"
#include "pool/RegularFile.h"
#include "pool/RunLeftovers.h"
#include "pool/WriteRefusal.h"
#include "pool/kestroEssentials.h"
#include "publish/ReplayerBundle.h"
#include "publish/SingleFileFormat.h"

namespace fs = std::filesystem;

namespace {

// Copies read at most this many bytes (1 MiB) at a time, so the buffer does not grow with the size
// of the file.
constexpr std::size_t kChunk = 1 << 20;
// The autorun file is a few lines; anything larger in its place is not what the run wrote.
constexpr std::int64_t kMaxAutorunSize = 64 * 1024;

// Every create or write failure of the output reports the target's name with the system's text for
// the error code; it never returns.
[[noreturn]] void FailCreate(const std::string& fileName, int error) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(error));
}

// The executable under construction: a temporary file beside the target, renamed over it when
// complete and removed when anything fails.
class TPackWriter {
 public:
  explicit TPackWriter(std::string target) : target_(std::move(target)) {
    // A device or FIFO under the name stays what it is.
    if (const std::string reason = vl::NotReplaceableReason(target_); !reason.empty())
      throw EFCreateError("Cannot create file \"" + target_ + "\". " + reason);
    std::string pattern = target_ + ".partXXXXXX";
    // mkstemp rewrites the XXXXXX of its argument in place, so it needs a mutable NUL-terminated
    // copy; the temporary file lies in the target's own folder, so the final rename stays within
    // one file system.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = ::mkstemp(buffer.data());
    if (fd_ < 0) FailCreate(target_, errno);
    // temp_ is set only once the file exists, so the destructor never unlinks a name it did not
    // create.
    temp_ = buffer.data();
  }
  TPackWriter(const TPackWriter&) = delete;
  TPackWriter& operator=(const TPackWriter&) = delete;
  // Runs after a failure as well as after Commit: Commit sets fd_ to -1 and clears temp_, so a
  // committed file is neither closed twice nor removed.
  ~TPackWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }

  // write may accept fewer bytes than asked, so the loop advances past what was written and
  // retries on EINTR; either every byte is written or EFCreateError is thrown.
  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        FailCreate(target_, errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Appends exactly `size` bytes of the file `source` (which must still have that size).
  void CopyFrom(const std::string& source, std::uint64_t size) {
    // Without O_NONBLOCK a FIFO put in the file's place since it was looked at would hold the run.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) throw EFOpenError("Cannot open file \"" + source + "\". " + std::strerror(errno));
    struct stat info {};
    // Requiring a regular file from fstat on the open descriptor checks the very file being read,
    // not the name that was looked at earlier.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(in);
      throw EFOpenError("The file \"" + source + "\" is not a regular file");
    }
    std::string buffer(kChunk, '\0');
    std::uint64_t left = size;
    while (left > 0) {
      const ssize_t got =
          ::read(in, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk)));
      if (got < 0 && errno == EINTR) continue;
      // A read of 0 before `left` reaches zero means the file shrank since its size was taken; it
      // is reported as EIO so the executable never holds fewer bytes than its entry header
      // declares.
      if (got <= 0) {
        const int error = got < 0 ? errno : EIO;
        ::close(in);
        throw EStreamError("Cannot read file \"" + source + "\". " + std::strerror(error));
      }
      Write(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
      left -= static_cast<std::uint64_t>(got);
    }
    ::close(in);
  }

  // The mode and data go through the descriptor before it is closed, and the rename runs only if
  // all of these succeeded, with the first error kept and reported. Without the rename temp_ stays
  // set, and the destructor removes the partial file.
  void Commit() {
    int error = 0;
    if (::fchmod(fd_, 0755) != 0) error = errno;
    if (error == 0 && ::fdatasync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) FailCreate(target_, error);
    temp_.clear();
  }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

// lstat does not follow links, so a symbolic link comes back as not regular; a missing path throws
// EFOpenError.
std::uint64_t RegularFileSize(const std::string& path, bool& isRegular) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0)
    throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  isRegular = S_ISREG(info.st_mode);
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

// The process id in the name lets RemoveDeadSingleFileWorkFolders tell whether the run that made
// the folder is still alive; mkdtemp fills in the XXXXXX and creates the folder.
TSingleFileWorkFolder::TSingleFileWorkFolder() {
  std::string pattern = ksEssentials().TempDir() + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    throw EFCreateError("Cannot create folder \"" + pattern + "\". " + std::strerror(errno));
  path_ = pattern;
}

TSingleFileWorkFolder::~TSingleFileWorkFolder() {
  // Errors are ignored so that a destructor running during an exception never throws.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

int RemoveDeadSingleFileWorkFolders(const std::string& tempDir) {
  return vl::RemoveLeftoversOfDeadRuns(tempDir, TSingleFileWorkFolder::kPrefix, '-',
                                       vl::LeftoverKind::Folder);
}

void WriteAutorunInf(const std::string& destFolder, const std::string& exeName) {
  vl::ReplaceFileAtomically(destFolder + "/AUTORUN.INF", "[Autorun]\r\nOpen=\"" + exeName + "\"\r\n");
}

std::string ExtractorStubPath() {
  return ksEssentials().AppPath() + "Elements/Extractor.exe";
}

std::string PackSingleFile(const std::string& stubPath, const std::string& workFolder,
                           const std::string& destFolder, const std::string& exeName) {
  // The stub size and every file size are stored as 32-bit values, so each must fit in a uint32_t.
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  bool stubIsRegular = false;
  const std::uint64_t stubSize = RegularFileSize(stubPath, stubIsRegular);
  if (!stubIsRegular || stubSize > kMax)
    throw EFOpenError("Cannot open file \"" + stubPath + "\". Not a usable program file");

  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form of iteration stops at the first error instead of throwing, and that error
  // is then reported with the folder's name.
  for (fs::directory_iterator it(workFolder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) throw EFOpenError("Cannot open folder \"" + workFolder + "\". " + ec.message());
  // Only the top-level names are sorted; the library files appended below follow in the order
  // FilesBelow gives.
  std::sort(names.begin(), names.end());
  // The replayer's libraries are the one folder that travels, under names relative to the show.
  const std::string libraries = workFolder + "/" + vl::kReplayerLibraryFolder;
  // symlink_status keeps a link that carries the library folder's name from being followed.
  if (fs::is_directory(fs::symlink_status(libraries, ec)))
    for (std::string& name : vl::FilesBelow(libraries, std::string(vl::kReplayerLibraryFolder) + "/"))
      names.push_back(std::move(name));

  // What the show's own extractor would refuse is not written, nor the work of packing it begun.
  std::size_t regular = 0;
  // Counts only what the second loop would pack, skipping AUTORUN.INF and anything not regular, so
  // a folder with too many files throws before the temporary output is created.
  for (const std::string& name : names) {
    if (name == "AUTORUN.INF" || !fs::is_regular_file(fs::symlink_status(workFolder + "/" + name, ec)))
      continue;
    if (++regular > vl::singlefile::kMaxFiles)
      throw EFCreateError("Cannot pack file \"" + workFolder + "/" + name +
                          "\": the show would hold more than " + std::to_string(vl::singlefile::kMaxFiles) +
                          " files");
  }

  const std::string target = destFolder + "/" + exeName;
  TPackWriter writer(target);
  writer.CopyFrom(stubPath, stubSize);
  // check is the XOR of each packed entry's name length and size; for "a.txt" of 3 bytes and "b"
  // of 7 bytes it is 5^3^1^7 = 0. AUTORUN.INF and skipped entries do not enter it.
  std::uint32_t check = 0;
  for (const std::string& name : names) {
    const std::string path = workFolder + "/" + name;
    bool isRegular = false;
    // Each entry is looked at again here, so a file that became a link after the count is skipped
    // and one that vanished raises EFOpenError.
    const std::uint64_t size = RegularFileSize(path, isRegular);
    if (!isRegular) continue;
    if (name == "AUTORUN.INF") {
      // Written as every output file is, so a link in its place is followed only where the system
      // would follow it.
      std::string text;
      vl::RegularFile file = vl::RegularFile::Open(path);
      if (!file.IsOpen() || file.ReadAll(text, kMaxAutorunSize) != vl::RegularFile::ReadResult::Ok)
        throw EFOpenError("Cannot open file \"" + path + "\".");
      vl::ReplaceFileAtomically(destFolder + "/" + name, text);
      continue;
    }
    std::string why;
    if (!vl::singlefile::IsSafeRelativeName(name, &why))
      throw EFCreateError("Cannot pack file \"" + path + "\": " + why);
    if (size > kMax) throw EFCreateError("Cannot pack file \"" + path + "\": 4 GiB or larger");

    std::string head;
    // Entry header: the name's length, the name's bytes, then the file's size, followed by the
    // file's contents from CopyFrom.
    vl::singlefile::AppendUInt32(head, static_cast<std::uint32_t>(name.size()));
    head += name;
    vl::singlefile::AppendUInt32(head, static_cast<std::uint32_t>(size));
    writer.Write(head);
    writer.CopyFrom(path, size);
    check ^= static_cast<std::uint32_t>(name.size()) ^ static_cast<std::uint32_t>(size);
  }
  // The trailer puts the check word first and the stub size last.
  std::string tail;
  vl::singlefile::AppendUInt32(tail, check);
  vl::singlefile::AppendUInt32(tail, static_cast<std::uint32_t>(stubSize));
  writer.Write(tail);
  // The old executable is replaced only here; an exception before this line leaves it untouched.
  writer.Commit();
  return target;
}
