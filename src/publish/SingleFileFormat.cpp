#include "publish/SingleFileFormat.h"

#include <unordered_set>

namespace vl::singlefile {

bool IsSafeFileName(std::string_view name, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (name.empty()) return refuse("empty file name");
  if (name.size() > kMaxNameLength) return refuse("file name longer than 255 bytes");
  if (name == "." || name == "..") return refuse("file name \".\" or \"..\"");
  for (unsigned char ch : name) {
    if (ch == '/' || ch == '\\') return refuse("file name with a folder separator");
    if (ch < 0x20 || ch == 0x7F) return refuse("file name with a control character");
  }
  return true;
}

bool IsSafeRelativeName(std::string_view name, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (name.size() > kMaxNameLength) return refuse("file name longer than 255 bytes");
  if (!name.empty() && name.front() == '/') return refuse("absolute file name");
  for (std::size_t start = 0;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (slash != std::string_view::npos && part.empty()) return refuse("file name with an empty folder part");
    if (!IsSafeFileName(part, why)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

void AppendUInt32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t ReadUInt32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

ParseResult ParsePayload(std::string_view image) {
  ParseResult result;
  auto fail = [&result](std::string error) {
    result.Ok = false;
    result.Error = std::move(error);
    result.Files.clear();
    return result;
  };
  if (image.size() < 8) return fail("the file is too short to hold a show");
  const std::size_t trailer = image.size() - 8;
  result.StubSize = ReadUInt32(image, image.size() - 4);
  const std::uint32_t check = ReadUInt32(image, trailer);
  if (result.StubSize > trailer) return fail("the stub size points past the end of the file");

  std::uint32_t x = 0;
  std::unordered_set<std::string_view> names;
  std::size_t pos = result.StubSize;
  while (pos < trailer) {
    if (trailer - pos < 4) return fail("a file name length runs past the end of the show");
    const std::uint32_t n = ReadUInt32(image, pos);
    pos += 4;
    if (n > trailer - pos) return fail("a file name runs past the end of the show");
    const std::string_view name = image.substr(pos, n);
    pos += n;
    std::string why;
    if (!IsSafeRelativeName(name, &why)) return fail("refused " + why);
    if (!names.insert(name).second) return fail("the file name \"" + std::string(name) + "\" occurs twice");
    if (trailer - pos < 4)
      return fail("the size of \"" + std::string(name) + "\" runs past the end of the show");
    const std::uint32_t s = ReadUInt32(image, pos);
    pos += 4;
    if (s > trailer - pos)
      return fail("the content of \"" + std::string(name) + "\" runs past the end of the show");
    result.Files.push_back(PackedFile{std::string(name), pos, s});
    pos += s;
    x ^= n ^ s;
  }
  if (x != check) return fail("the check word does not match the packed files");
  result.Ok = true;
  return result;
}

}  // namespace vl::singlefile
