/*
 * Finds a name's extension and folds its ASCII letters to one case; other bytes, such as parts of
 * UTF-8 characters, stay as they are.
 */
#include "pool/FileExtension.h"

namespace vl {

namespace {

std::string Extension(const std::string& fileName) {
  const std::size_t separator = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.rfind('.');
  // A dot before the last separator belongs to a folder: "a.d/b" gives "".
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
  return fileName.substr(dot);
}

}  // namespace

std::string UpperExtension(const std::string& fileName) {
  std::string ext = Extension(fileName);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext;
}

std::string LowerExtension(const std::string& fileName) {
  std::string ext = Extension(fileName);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace vl
