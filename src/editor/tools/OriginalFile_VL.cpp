#include "editor/tools/OriginalFile_VL.h"

#include <algorithm>
#include <cctype>

namespace vl::tools {

namespace {

const char* const kReplaceWarning =
    "WARNING! This will override the original file. This change cannot be undone! \n"
    "(It is recommended to have a backup of the files you change using this feature.)";
// The result is encoded afresh from its pixels: nothing of the old file's metadata survives. Keeping
// the old segments would carry a stale orientation, size and preview into the changed file.
const char* const kJpegMetadataWarning =
    "The file's EXIF and IPTC information (camera data, captions, keywords) will not be kept.";

// The position of the name part of a path (after the last "/" or "\").
std::size_t NameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

bool IsJpegName(const std::string& path) {
  std::string ext = path.substr(WithoutExtension(path).size());
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jif";
}

}  // namespace

std::string WithoutExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < NameStart(path) ? path : path.substr(0, dot);
}

std::string FolderOf(const std::string& path) {
  const std::size_t start = NameStart(path);
  return start == 0 ? std::string() : path.substr(0, start - 1);
}

std::string ReplaceOriginalQuestion(const std::string& fileName) {
  std::string question = kReplaceWarning;
  if (IsJpegName(fileName)) question += std::string("\n") + kJpegMetadataWarning;
  return question + "\n\nContinue?";
}

}  // namespace vl::tools
