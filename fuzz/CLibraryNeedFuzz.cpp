// Feeds arbitrary bytes, read as the replayer of a single-file show and as a library it carries, to
// the stub's look at the C library they need. Whatever they hold, the look ends, stays inside them and
// opens no file it could wait on; what it says is either nothing or its one plain sentence.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CLibraryNeed.h"
#include "publish/SingleFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  vl::singlefile::ParseResult payload;
  payload.Ok = true;
  payload.Files.push_back({vl::singlefile::kReplayerName, 0, static_cast<std::uint32_t>(size)});
  payload.Files.push_back({"StartLibs/libfuzz.so.1", size / 2, static_cast<std::uint32_t>(size - size / 2)});
  const std::string said = vl::extractor::CLibraryShortfall(image, payload);
  static constexpr std::string_view kStart = "This show needs the GNU C library (glibc) ";
  if (!said.empty() && said.rfind(kStart, 0) != 0) std::abort();
  for (const char ch : said)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) std::abort();
  return 0;
}
