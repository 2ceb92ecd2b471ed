/*
 * Folds paths part by part and asks the file system to resolve links only where a ".." needs them.
 * Folder identity is judged by fs::equivalent.
 */
#include "pool/SystemPath.h"

#include <system_error>

namespace fs = std::filesystem;

namespace vl {

fs::path SystemAbsolutePath(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  fs::path folded = absolute.root_path();
  for (const fs::path& part : absolute.relative_path()) {
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      folded /= part;
      continue;
    }
    // The folder that ".." leaves is the one the links so far lead to.
    fs::path real = fs::weakly_canonical(folded, error);
    if (error) real = folded;
    // With folded "/home/u/L" and L linked to /real/deep/proj, real is "/real/deep/proj" and
    // folded becomes "/real/deep". At the root, ".." stays at "/".
    folded = real.has_relative_path() ? real.parent_path() : real;
  }
  return folded;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  if (a == b) return true;
  std::error_code error;
  // equivalent reports an error when either path is missing, so missing folders only match by
  // text.
  return fs::equivalent(a, b, error) && !error;
}

}  // namespace vl
