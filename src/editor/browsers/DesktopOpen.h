#pragma once
// Opening a browser item's file with the desktop's program for it. Only regular files whose
// extension is in the file-type table are handed on, and always as a file: URL, so a name can never
// be taken for an option of the opener or for a web address, and a folder or a program never runs.

#include <optional>
#include <string>

namespace vl::browsers {

// The file: URL to hand to the desktop; none when the path may not be opened.
std::optional<std::string> DesktopOpenTarget(const std::string& path);
// Hands the file to the installed launcher; false when it may not be opened or the opener did not
// start.
bool OpenWithDesktop(const std::string& path);

}  // namespace vl::browsers
