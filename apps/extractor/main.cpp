// The stub of a single-file show: it reads the show appended to its own executable, extracts it
// into a fresh private folder, runs the replayer from there, removes the folder and ends with the
// replayer's exit code. A damaged show is refused before anything is written. When the show cannot
// start, the reason goes to the error output and, for whoever double-clicked the file, into a window.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "CLibraryNeed.h"
#include "PrivatePlace.h"
#include "ReasonWindow.h"
#include "ReplayerRun.h"
#include "ShowExtraction.h"
#include "publish/SingleFileFormat.h"

namespace {

using vl::singlefile::PrintableText;

constexpr int kFailure = 2;

// The single file's own name, for the window's title.
std::string ShowName() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "Vellumark show";
  const std::string_view full(path, static_cast<std::size_t>(length));
  return PrintableText(full.substr(full.rfind('/') + 1));
}

void Say(const std::string& message) {
  std::fprintf(stderr, "Extractor: %s\n", message.c_str());
}

// Says why the show cannot be played, on the error output and in a window.
void Tell(const std::string& heading, const std::string& reason) {
  vl::extractor::ShowReasonWindow(ShowName(), heading + "\n\n" + reason);
}

int Fail(const std::string& message) {
  Say(message);
  Tell("The show cannot start.", message);
  return kFailure;
}

bool Holds(const vl::singlefile::ParseResult& payload, const char* name) {
  for (const auto& file : payload.Files)
    if (file.Name == name) return true;
  return false;
}

// Descriptors 0 to 2 are open, so that none of the stub's own lands on them.
void KeepStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

}  // namespace

int main() {
  KeepStandardDescriptors();
  const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("cannot read its own program file");
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
    ::close(fd);
    return Fail("cannot read its own program file");
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return Fail("cannot read its own program file");
  const std::string_view image(static_cast<const char*>(mapped), size);
  struct Unmap {
    void* Address;
    std::size_t Size;
    ~Unmap() { ::munmap(Address, Size); }
  } unmap{mapped, size};

  const vl::singlefile::ParseResult payload = vl::singlefile::ParsePayload(image);
  if (!payload.Ok) return Fail("the show in this program is damaged: " + payload.Error);
  if (!Holds(payload, vl::singlefile::kReplayerName) || !Holds(payload, vl::singlefile::kProjectName))
    return Fail(std::string("the show in this program lacks ") + vl::singlefile::kReplayerName + " or " +
                vl::singlefile::kProjectName);
  // An older system refuses the replayer in its loader, with words only a terminal shows.
  if (const std::string shortfall = vl::extractor::CLibraryShortfall(image, payload); !shortfall.empty())
    return Fail(shortfall);

  // Each place in turn, until the replayer runs from one of them.
  std::string passedOver;
  for (const vl::extractor::Place& place : vl::extractor::CandidatePlaces()) {
    std::string realPath, why;
    const vl::extractor::UniqueFd base = vl::extractor::OpenPlace(place, realPath, why);
    vl::extractor::PrivateFolder folder;
    if (base.IsOpen() && vl::extractor::HasRoom(base.Get(), realPath, payload, why) &&
        vl::extractor::MakePrivateFolder(base.Get(), realPath, folder, why)) {
      if (!vl::extractor::WriteFiles(folder.Fd.Get(), folder.Path, image, payload, why)) {
        vl::extractor::RemoveFolder(base.Get(), folder.Fd.Get(), folder.Path);
      } else {
        const vl::extractor::ReplayerEnd end = vl::extractor::RunReplayer(folder.Path, folder.Fd.Get());
        vl::extractor::RemoveFolder(base.Get(), folder.Fd.Get(), folder.Path);
        if (end.ExecError == EACCES || end.ExecError == EPERM) {
          why = end.Reason;
        } else {
          if (end.OwnReason) Say(end.Reason);
          if (end.Failed)
            Tell(end.Code < 128 ? "The show cannot start." : "The show ended with an error.", end.Reason);
          return end.Code;
        }
      }
    }
    const std::string note =
        "not unpacking in " + PrintableText(place.Base) + " (" + place.Origin + "): " + why;
    Say(note);
    passedOver += "\n" + note;
  }
  return Fail("found no place to unpack the show in:" + passedOver);
}
