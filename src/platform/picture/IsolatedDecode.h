#pragma once
// Runs picture decoders in a separate decoder process, so that a decoder library that crashes,
// corrupts memory or hangs on a hostile file cannot take the program with it. The process is started
// on first use (the program's own file, started anew) and serves one picture after the other; when
// it dies or hangs it is stopped and the next picture starts a new one. The file's bytes go to it and
// the pixels come back through an anonymous memory file; the program only reads a size it checks
// against the pixel cap and the pixels.

#include <string>

#include "platform/Bitmap32.h"

namespace vl::picture {

// A decoder run in the decoder process: the file's bytes, a type name (a file name or extension that
// names the format) and the name messages show. The process is this program's file started anew and
// finds the function at the same place in its code, so the decoder must be a function linked into
// the program itself (not one of a library opened later), and must depend on no state the program
// set up (the pixel cap is passed along with each picture).
using IsolatedDecoder = Bitmap32 (*)(const std::string& bytes, const std::string& typeName,
                                     const std::string& name);

// The decoder's picture, or Exception: the decoder's own message when it raised one, `failure` when
// the decoder process died, was stopped after `timeoutSeconds` or handed back something that is no
// picture. Callers on several threads are served one after the other.
Bitmap32 DecodeIsolated(IsolatedDecoder decoder, const std::string& bytes, const std::string& typeName,
                        const std::string& name, const std::string& failure, unsigned timeoutSeconds = 30);

}  // namespace vl::picture
