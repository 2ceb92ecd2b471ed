#pragma once
// Faults of the audio layer. Both carry the text of the library that failed, ready to show.

#include "pool/Exceptions.h"

namespace vl {

// The sound device cannot be opened or used (no device, no driver, an SDL error).
class EAudioDeviceError : public Exception {
  using Exception::Exception;
};

// A media file cannot be opened or decoded; the message names the file.
class EAudioFileError : public Exception {
  using Exception::Exception;
};

}  // namespace vl
