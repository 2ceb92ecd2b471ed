#include "pool/ProgramFile.h"

#include <sys/auxv.h>

#include <filesystem>
#include <system_error>

namespace vl {

bool StartedThroughLoader() {
  // The system gives a program it starts on a loader the loader's address; the loader started as a
  // program has none. The loader then sets the name it was given as the program's name.
  return ::getauxval(AT_BASE) == 0;
}

std::string ProgramFile() {
  // Worked out at the first call, which the programs make as they start: a name given to the loader
  // relative to the folder the program was started in leads elsewhere once the current folder changes.
  static const std::string file = [] {
    std::error_code error;
    if (StartedThroughLoader()) {
      const char* given = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
      if (given != nullptr && given[0] == '/') return std::string(given);
      // Given relative ("ld.so ./Start.exe" in the show's folder), the loader took it against the
      // starting folder: /proc/self/exe would name the loader.
      if (given != nullptr && given[0] != '\0') {
        const std::filesystem::path started = std::filesystem::current_path(error);
        if (!error) return (started / given).lexically_normal().string();
      }
    }
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
  }();
  return file;
}

}  // namespace vl
