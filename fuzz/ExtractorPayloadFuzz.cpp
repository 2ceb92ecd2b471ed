// Feeds arbitrary bytes, read as a whole single-file executable, to the payload reader of the
// extractor stub. Nothing is written: only the parse, the names and the bounds of what it reports are
// checked, and that what it says, and any bytes made printable, show nothing a terminal would obey.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "publish/SingleFileFormat.h"

namespace {

// Aborts unless `text` is valid UTF-8 without C0 or C1 controls or DEL.
void RequirePrintable(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xC2) || ch > 0xF4) std::abort();
    if (ch < 0x80) continue;
    const std::size_t length = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : 2;
    if (i + length > text.size()) std::abort();
    if (ch == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) std::abort();
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) std::abort();
    i += length - 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  RequirePrintable(vl::singlefile::PrintableText(image));
  const vl::singlefile::ParseResult result = vl::singlefile::ParsePayload(image);
  if (!result.Ok) RequirePrintable(result.Error);
  if (result.Files.size() > vl::singlefile::kMaxFiles) std::abort();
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
