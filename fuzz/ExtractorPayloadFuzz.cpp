// Feeds arbitrary bytes, read as a whole single-file executable, to the payload reader of the
// extractor stub. Nothing is written: only the parse, the names and the bounds of what it reports are
// checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "publish/SingleFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  const vl::singlefile::ParseResult result = vl::singlefile::ParsePayload(image);
  if (result.Ok) {
    for (const auto& file : result.Files) {
      if (!vl::singlefile::IsSafeRelativeName(file.Name)) std::abort();
      // Whatever the name, it stays inside the folder it is extracted into.
      const std::string slashed = "/" + file.Name + "/";
      if (file.Name.front() == '/' || slashed.find("/../") != std::string::npos ||
          slashed.find("/./") != std::string::npos || slashed.find("//") != std::string::npos)
        std::abort();
      if (file.Offset > size || file.Size > size - file.Offset) std::abort();
    }
  }
  return 0;
}
