// The stub of a single-file show: it reads the show appended to its own executable, extracts it
// into a fresh private folder, runs the replayer from there, removes the folder and ends with the
// replayer's exit code. A damaged show is refused before anything is written.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "ShowExtraction.h"
#include "publish/SingleFileFormat.h"

namespace {

constexpr int kFailure = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "Extractor: %s\n", message.c_str());
  return kFailure;
}

bool Holds(const vl::singlefile::ParseResult& payload, const char* name) {
  for (const auto& file : payload.Files)
    if (file.Name == name) return true;
  return false;
}

}  // namespace

int main() {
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

  const vl::singlefile::ParseResult payload = vl::singlefile::ParsePayload(image);
  if (!payload.Ok) {
    ::munmap(mapped, size);
    return Fail("the show in this program is damaged: " + payload.Error);
  }
  if (!Holds(payload, vl::singlefile::kReplayerName) || !Holds(payload, vl::singlefile::kProjectName)) {
    ::munmap(mapped, size);
    return Fail(std::string("the show in this program lacks ") + vl::singlefile::kReplayerName + " or " +
                vl::singlefile::kProjectName);
  }

  std::string folder;
  std::string error;
  if (!vl::extractor::MakePrivateFolder(vl::extractor::TemporaryBase(), folder, error)) {
    ::munmap(mapped, size);
    return Fail(error);
  }
  const bool written = vl::extractor::WriteFiles(folder, image, payload, error);
  ::munmap(mapped, size);
  if (!written) {
    vl::extractor::RemoveFolder(folder);
    return Fail(error);
  }
  const int code = vl::extractor::RunReplayer(folder, error);
  vl::extractor::RemoveFolder(folder);
  if (code < 0) return Fail(error);
  return code;
}
