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
  if (StartedThroughLoader()) {
    const char* given = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (given != nullptr && given[0] == '/') return given;
  }
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

}  // namespace vl
