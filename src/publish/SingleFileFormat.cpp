#include "publish/SingleFileFormat.h"

#include <algorithm>
#include <unordered_map>

namespace vl::singlefile {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes` (RFC 3629: no overlong forms,
// no surrogates, nothing past U+10FFFF); 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view bytes) {
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  return length;
}

// Whether the UTF-8 sequence of `length` bytes at the start of `bytes` (0: a byte that starts none) is
// a control character: C0, DEL, and C1 whether written in UTF-8 (C2 80 to C2 9F) or as a raw byte
// (80 to 9F, which a terminal may take for one).
bool IsControl(std::string_view bytes, std::size_t length) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  if (length == 0) return lead >= 0x80 && lead <= 0x9F;
  return lead < 0x20 || lead == 0x7F ||
         (length == 2 && lead == 0xC2 && static_cast<unsigned char>(bytes[1]) <= 0x9F);
}

}  // namespace

bool IsSafeFileName(std::string_view name, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (name.empty()) return refuse("empty file name");
  if (name.size() > kMaxNameLength) return refuse("file name longer than 255 bytes");
  if (name == "." || name == "..") return refuse("file name \".\" or \"..\"");
  for (std::string_view rest = name; !rest.empty();) {
    const std::size_t length = Utf8SequenceLength(rest);
    if (rest.front() == '/' || rest.front() == '\\') return refuse("file name with a folder separator");
    if (IsControl(rest, length)) return refuse("file name with a control character");
    rest.remove_prefix(length == 0 ? 1 : length);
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
  std::size_t depth = 0;
  for (char ch : name) depth += ch == '/' ? 1 : 0;
  static_assert(kMaxFolderDepth == 8, "the refusal below names the bound");
  if (depth > kMaxFolderDepth) return refuse("file name more than 8 folders deep");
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

namespace {

// How a message names the packed file at `index` (counted from 1).
std::string Entry(std::size_t index, std::string_view name) {
  // A name past the longest allowed is shown only as far as that.
  if (name.size() > kMaxNameLength)
    return "packed file " + std::to_string(index) + " \"" + PrintableText(name.substr(0, kMaxNameLength)) +
           "\"... (" + std::to_string(name.size()) + " bytes)";
  return "packed file " + std::to_string(index) + " \"" + PrintableText(name) + "\"";
}

}  // namespace

std::string PrintableText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  auto escape = [&out](unsigned char ch) {
    out += "\\x";
    out += kHex[ch >> 4];
    out += kHex[ch & 0x0F];
  };
  while (!bytes.empty()) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    std::size_t length = Utf8SequenceLength(bytes);
    if (length == 0 || IsControl(bytes, length)) {
      if (length == 0) length = 1;
      for (std::size_t i = 0; i < length; ++i) escape(static_cast<unsigned char>(bytes[i]));
    } else if (lead == '\\') {
      out += "\\\\";
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out;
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
  // Every name and every folder the names need, each with the packed file (counted from 1) that
  // brought it: a name met again, or met both as a file and as a folder, is refused before anything
  // is written. Each name costs at most its folder depth in look-ups.
  std::unordered_map<std::string_view, std::size_t> names;
  std::unordered_map<std::string_view, std::size_t> folders;
  std::size_t pos = result.StubSize;
  while (pos < trailer) {
    const std::size_t index = result.Files.size() + 1;
    if (trailer - pos < 4)
      return fail("packed file " + std::to_string(index) + ": its name length runs past the end of the show");
    const std::uint32_t n = ReadUInt32(image, pos);
    pos += 4;
    if (n > trailer - pos)
      return fail(Entry(index, image.substr(pos, std::min<std::size_t>(trailer - pos, n))) +
                  ": its name runs past the end of the show");
    const std::string_view name = image.substr(pos, n);
    pos += n;
    if (index > kMaxFiles)
      return fail(Entry(index, name) + ": the show holds more than " + std::to_string(kMaxFiles) + " files");
    std::string why;
    if (!IsSafeRelativeName(name, &why)) return fail(Entry(index, name) + " is refused: " + why);
    if (const auto same = names.find(name); same != names.end())
      return fail(Entry(index, name) + ": the file name occurs twice (also packed file " +
                  std::to_string(same->second) + ")");
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
         slash = name.find('/', slash + 1)) {
      const std::string_view folder = name.substr(0, slash);
      if (const auto file = names.find(folder); file != names.end())
        return fail(Entry(index, name) + ": its folder is packed file " + std::to_string(file->second));
      folders.emplace(folder, index);
    }
    if (const auto folder = folders.find(name); folder != folders.end())
      return fail(Entry(index, name) + ": the name is the folder of packed file " +
                  std::to_string(folder->second));
    names.emplace(name, index);
    if (trailer - pos < 4) return fail(Entry(index, name) + ": its size runs past the end of the show");
    const std::uint32_t s = ReadUInt32(image, pos);
    pos += 4;
    if (s > trailer - pos) return fail(Entry(index, name) + ": its content runs past the end of the show");
    result.Files.push_back(PackedFile{std::string(name), pos, s});
    pos += s;
    x ^= n ^ s;
  }
  if (x != check) return fail("the check word does not match the packed files");
  result.Ok = true;
  return result;
}

}  // namespace vl::singlefile
