#pragma once
// The layout of a single-file show: the extractor stub, then one entry per packed file (name length
// N, name, size S, content; integers unsigned 32-bit little-endian), then the check word X (the
// exclusive-or of every N and S) and finally the stub size E. Shared by the packer and by the stub
// itself, so this unit needs nothing beyond the standard library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl::singlefile {

// The replayer the stub starts and the project it hands over; both are packed under these names.
inline constexpr const char* kReplayerName = "Start.exe";
inline constexpr const char* kProjectName = "AUTOSHOW.VLP";
// Longest name a packed file may have, in bytes.
inline constexpr std::size_t kMaxNameLength = 255;
// Most files a show may pack. A show is its pictures and sounds (a few thousand even for a long one)
// and the replayer's hundred-odd files; more only make the person wait before anything plays.
inline constexpr std::size_t kMaxFiles = 65536;
// Deepest folder a packed name may lie in; the replayer's plugins lie three folders deep.
inline constexpr std::size_t kMaxFolderDepth = 8;

// One packed file: its name and where its content lies in the whole executable.
struct PackedFile {
  std::string Name;
  std::uint64_t Offset = 0;
  std::uint32_t Size = 0;
};

struct ParseResult {
  bool Ok = false;
  // What is wrong, when not Ok.
  std::string Error;
  std::uint32_t StubSize = 0;
  std::vector<PackedFile> Files;
};

// Whether a file may be packed or extracted under `name`: 1 to 255 bytes, no "/" or "\", no
// control characters (C0, DEL, and C1 whether written in UTF-8 or as a raw byte 80 to 9F), not "." or
// "..". On refusal `why` (when given) says what is wrong.
bool IsSafeFileName(std::string_view name, std::string* why = nullptr);

// Whether a file may be packed or extracted under the relative `name`: 1 to 255 bytes in all, made of
// names that each pass IsSafeFileName, joined by "/" (the replayer's libraries lie in a folder of
// their own), at most kMaxFolderDepth folders deep. No absolute names, no empty, "." or ".." parts.
bool IsSafeRelativeName(std::string_view name, std::string* why = nullptr);

// Reads the layout from the bytes of a whole single-file executable. Every length is checked
// against the bytes at hand, every name with IsSafeRelativeName, names must be unique, no name may be
// the folder of another, there are at most kMaxFiles, the entries must end exactly at the check word
// and the check word must match. Never reads outside `image`; the work grows with the file's size
// alone. A refusal names the packed file it concerns.
ParseResult ParsePayload(std::string_view image);

// `bytes` as it may be printed in a message: valid UTF-8 stays, every control character (C0, DEL
// and C1), every byte of invalid UTF-8 and the backslash itself are written as \xNN (\\ for the
// backslash), so that a name from a stranger's file can neither hide nor move what a terminal or a
// window shows.
std::string PrintableText(std::string_view bytes);

void AppendUInt32(std::string& out, std::uint32_t value);
std::uint32_t ReadUInt32(std::string_view bytes, std::size_t offset);

}  // namespace vl::singlefile
