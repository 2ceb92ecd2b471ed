#pragma once
// The one way the audio layer opens a media file, for the show's channels and the editor's preview
// alike: only a regular file is opened, and opening never blocks. A FIFO would hold the opening
// thread (the GUI thread) until something writes to it, and a device or a folder holds no sound.

#include <string>

#include "pool/RegularFile.h"

namespace vl {

// The open file. Raises EAudioFileError naming the file when it is missing, is not a regular file
// (a FIFO, a device, a folder) or cannot be opened; kind names what it was to be ("sound file").
RegularFile OpenMediaFile(const std::string& path, const std::string& kind);

// The whole file's bytes, opened as OpenMediaFile does; raises EAudioFileError the same way, and when
// the file cannot be read.
std::string ReadMediaFile(const std::string& path, const std::string& kind);

}  // namespace vl
