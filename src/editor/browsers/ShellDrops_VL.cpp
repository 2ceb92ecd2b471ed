/*
 * Sorts URLs dropped from the desktop into accepted media files and refused names, then decides
 * and carries out a drop into a folder. SplitShellDrop checks each local path with
 * IsSupportedMediaFile, which compares the lowercased extension with the rows of the
 * TExtCollection table, and RefusedDropMessage turns the refused names into one text. For a folder
 * drop, IsSingleProgram feeds FolderDropEffectFor, whose action goes to DropIntoFolder. That
 * places each file by DropTargetName, and by FreeLinkName for links, and its count is phrased by
 * FolderDropHint. The functions keep no state between calls.
 */
#include "editor/browsers/ShellDrops_VL.h"

#include <system_error>

#include "model/gfx/ExtCollection_Prj.h"

namespace fs = std::filesystem;

namespace vl::browsers {

namespace {

// Only ASCII letters change, so the bytes of UTF-8 characters pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The leaf of a name that may carry folder parts of either kind.
std::string LeafName(const std::string& name) {
  // Both separator kinds count, so "a\\b/c.png" gives "c.png". A name that ends in a separator
  // gives an empty leaf.
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool SameFile(const fs::path& a, const fs::path& b) {
  // fs::equivalent reports an error when either path does not exist; the error check makes that
  // read as "not the same file".
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

bool MoveFile(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  // A rename only fails with cross_device_link across file systems, and that is the one error that
  // falls back to copying.
  fs::rename(source, target, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  // Another file system: copy, then remove the source only once the copy is complete.
  if (!fs::copy_file(source, target, fs::copy_options::none, ec) || ec) {
    fs::remove(target, ec);
    return false;
  }
  // The move counts as done only when the source is gone too. If the removal fails, false is
  // returned although the copy stays.
  return fs::remove(source, ec) && !ec;
}

}  // namespace

bool IsSupportedMediaFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload returns false on an unreadable path instead of throwing.
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  std::string ext = fs::path(path).extension().string();
  // extension() keeps the dot: ".png" becomes "png". A missing extension, or a bare ".", is
  // shorter than 2 and refused.
  if (ext.size() < 2) return false;
  ext = Lower(ext.substr(1));
  for (const TExtCollection::Row& row : TExtCollection::GetInstance().Rows())
    if (row.Short == ext) return true;
  return false;
}

ShellDropFiles SplitShellDrop(const QList<QUrl>& urls) {
  ShellDropFiles result;
  for (const QUrl& url : urls) {
    // Non-local URLs are named by their display string, local ones by their local path.
    if (!url.isLocalFile()) {
      result.Refused.push_back(url.toDisplayString().toStdString());
      continue;
    }
    const std::string path = url.toLocalFile().toStdString();
    (IsSupportedMediaFile(path) ? result.Files : result.Refused).push_back(path);
  }
  return result;
}

std::string RefusedDropMessage(const std::vector<std::string>& refused) {
  if (refused.empty()) return {};
  std::string text = "Only picture, audio and node files can be added to the project. Not added:";
  for (const std::string& name : refused) text += "\n" + name;
  return text;
}

FolderDropEffect FolderDropEffectFor(Qt::KeyboardModifiers keys, Qt::DropActions allowed, bool singleProgram,
                                     int mouseY, int viewHeight) {
  const bool shift = keys.testFlag(Qt::ShiftModifier);
  const bool ctrl = keys.testFlag(Qt::ControlModifier);
  FolderDropEffect effect;
  // The order of the tests matters. With Shift+Ctrl held and only Copy|Move allowed, the link test
  // fails and the Shift test yields Move. If nothing is allowed, Action stays IgnoreAction.
  if (shift && ctrl && allowed.testFlag(Qt::LinkAction)) {
    effect.Action = Qt::LinkAction;
  } else if (shift && allowed.testFlag(Qt::MoveAction)) {
    effect.Action = Qt::MoveAction;
  } else if (ctrl && allowed.testFlag(Qt::CopyAction)) {
    effect.Action = Qt::CopyAction;
  } else if (singleProgram && allowed.testFlag(Qt::LinkAction)) {
    effect.Action = Qt::LinkAction;
  } else if (allowed.testFlag(Qt::CopyAction)) {
    effect.Action = Qt::CopyAction;
  } else if (allowed.testFlag(Qt::MoveAction)) {
    effect.Action = Qt::MoveAction;
  } else if (allowed.testFlag(Qt::LinkAction)) {
    effect.Action = Qt::LinkAction;
  }
  // With viewHeight 300, mouseY 5 scrolls (near the top) and mouseY 290 scrolls (300-290=10). A
  // negative mouseY also scrolls.
  effect.Scroll = mouseY < 15 || viewHeight - mouseY < 15;
  return effect;
}

bool IsSingleProgram(const std::vector<std::string>& files) {
  // "Setup.EXE" lowercases to ".exe". Two or more files never count.
  return files.size() == 1 && Lower(fs::path(files.front()).extension().string()) == ".exe";
}

fs::path DropTargetName(const fs::path& folder, const std::string& name) {
  std::string leaf = LeafName(name);
  // "." or ".." would make folder/leaf name the folder itself or its parent, so those get a fixed
  // name.
  if (leaf.empty() || leaf == "." || leaf == "..") leaf = "dropped file";
  return folder / leaf;
}

fs::path FreeLinkName(const fs::path& target, const std::function<bool(const fs::path&)>& taken) {
  // A free target is returned as it is. Otherwise "clip.mp3" tries "clip(1).mp3", "clip(2).mp3"
  // and so on; the loop ends only when taken returns false.
  if (!taken(target)) return target;
  const fs::path folder = target.parent_path();
  const std::string stem = target.stem().string();
  const std::string ext = target.extension().string();
  for (int k = 1;; ++k) {
    fs::path candidate = folder / (stem + "(" + std::to_string(k) + ")" + ext);
    if (!taken(candidate)) return candidate;
  }
}

FolderDropOutcome DropIntoFolder(const std::vector<std::string>& files, const fs::path& folder,
                                 Qt::DropAction action) {
  FolderDropOutcome outcome;
  for (const std::string& file : files) {
    std::error_code ec;
    const fs::path source(file);
    // Missing files and folders are skipped silently and not counted.
    if (!fs::is_regular_file(source, ec)) continue;
    const fs::path target = DropTargetName(folder, source.filename().string());
    if (action == Qt::LinkAction) {
      const fs::path link = FreeLinkName(target, [](const fs::path& p) {
        std::error_code e;
        // symlink_status makes even a dangling link count as taken.
        return fs::exists(fs::symlink_status(p, e));
      });
      // The link stores the absolute source path, so it does not depend on the working folder. The
      // same-folder check and the skip of existing targets below never apply to links.
      fs::create_symlink(fs::absolute(source, ec), link, ec);
      if (!ec) ++outcome.Count;
      continue;
    }
    // A bare file name has an empty parent, which is read as ".". The break leaves files processed
    // earlier in place and stops all later ones.
    if (SameFile(source.parent_path().empty() ? fs::path(".") : source.parent_path(), folder)) {
      outcome.SameFolder = true;
      break;
    }
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    bool done = false;
    if (action == Qt::MoveAction) {
      done = MoveFile(source, target);
    } else if (action == Qt::CopyAction) {
      // copy_options::none makes copy_file fail rather than overwrite.
      done = fs::copy_file(source, target, fs::copy_options::none, ec) && !ec;
    }
    if (done) ++outcome.Count;
  }
  return outcome;
}

std::string FolderDropHint(Qt::DropAction action, int count, int x, int y) {
  // Any action other than move or copy reads "linked". For example (MoveAction, 3, 10, 20) gives
  // "3 file(s) were moved.   Files dropped at point (10,20)."
  const char* verb = action == Qt::MoveAction ? "moved" : action == Qt::CopyAction ? "copied" : "linked";
  return std::to_string(count) + " file(s) were " + verb + ".   Files dropped at point (" +
         std::to_string(x) + "," + std::to_string(y) + ").";
}

}  // namespace vl::browsers
