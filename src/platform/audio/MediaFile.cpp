/*
 * Opens a media file through RegularFile and turns each of its problems into an EAudioFileError
 * that names the file; ReadMediaFile opens through OpenMediaFile, so both report a file that is
 * not regular in the same words.
 */
#include "platform/audio/MediaFile.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/audio/AudioErrors.h"

namespace vl {

RegularFile OpenMediaFile(const std::string& path, const std::string& kind) {
  RegularFile file = RegularFile::Open(path);
  // Missing and Unreadable fall through to the shared message below, which adds the system's text
  // for the error number the file recorded.
  switch (file.Fault()) {
    case RegularFile::Problem::None:
      return file;
    case RegularFile::Problem::NotRegular:
      throw EAudioFileError("The file \"" + path + "\" is not a regular file.");
    case RegularFile::Problem::Missing:
    case RegularFile::Problem::Unreadable:
      break;
  }
  throw EAudioFileError("Cannot open the " + kind + " \"" + path + "\": " + std::strerror(file.Error()) +
                        ".");
}

std::string ReadMediaFile(const std::string& path, const std::string& kind) {
  RegularFile file = OpenMediaFile(path, kind);
  std::string bytes;
  // The limit is the largest int64 value, so no file is refused for its size here.
  if (file.ReadAll(bytes, std::numeric_limits<std::int64_t>::max()) != RegularFile::ReadResult::Ok)
    throw EAudioFileError("Cannot read the " + kind + " \"" + path + "\": " + std::strerror(file.Error()) +
                          ".");
  return bytes;
}

}  // namespace vl
