/*
 * Mirrors the history folder in a sorted name list and commits wallpapers into it. Refresh
 * rebuilds the list from the folder, and Count, FileAt and NextFile all read that list, so it must
 * run before them; Commit runs it again at its end. Commit copies the shown picture to the next
 * number and hands the copy on. It then removes the history picture it came from, and only after
 * apply succeeded.
 */
#include "editor/tools/WallPaperHistory_VL.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

bool TWallpaperHistory::IsHistoryName(const std::string& name) {
  // "0000012.bmp" passes; "12.bmp", "0000012.BMP" and "00000a2.bmp" fail.
  if (name.size() != 11 || name.compare(7, 4, ".bmp") != 0) return false;
  return std::all_of(name.begin(), name.begin() + 7, [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string TWallpaperHistory::PositionCaption(int position) {
  if (position < 0) return "New";
  if (position == 0) return "Current";
  return std::to_string(position) + " step" + (position == 1 ? "" : "s") + " back in history";
}

void TWallpaperHistory::Refresh() {
  names_.clear();
  std::error_code error;
  fs::create_directories(folder_, error);
  // An error ends the listing early, keeping what was found; a folder that cannot be read gives an
  // empty history.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (IsHistoryName(name) && it->is_regular_file(error)) names_.push_back(name);
  }
  // The zero-padded names sort in number order, so the last one is the newest.
  std::sort(names_.begin(), names_.end());
}

std::string TWallpaperHistory::FileAt(int position) const {
  // With 4 names, position 1 maps to index 2 and position 3 to index 0; positions 0, 4 and beyond
  // give an empty string.
  const int index = Count() - position - 1;
  if (position < 1 || index < 0) return {};
  return folder_ + "/" + names_[static_cast<std::size_t>(index)];
}

std::string TWallpaperHistory::NextFile() const {
  // After 0000009.bmp comes 0000010.bmp; an empty history starts at 0000000.bmp.
  const long next = names_.empty() ? 0 : std::stol(names_.back().substr(0, 7)) + 1;
  char name[32];
  std::snprintf(name, sizeof name, "%07ld.bmp", next);
  return folder_ + "/" + name;
}

std::string TWallpaperHistory::Commit(const std::string& shownFile, int position,
                                      const std::function<void(const std::string& file)>& apply) {
  if (position == 0 || shownFile.empty()) {
    if (apply) apply(shownFile);
    return shownFile;
  }
  std::ifstream in(shownFile, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + shownFile + "\".");
  // The whole picture is read before anything is written, so a failed read leaves the history
  // untouched.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EStreamError("Cannot read file \"" + shownFile + "\".");
  // Only a picture of the history itself is ever removed, never a file of the user's.
  const std::string moved = position > 0 && FileAt(position) == shownFile ? shownFile : std::string();
  const std::string target = NextFile();
  vl::ReplaceFileAtomically(target, bytes);
  try {
    if (apply) apply(target);
  } catch (...) {
    // A picture the desktop refused is no part of the history.
    std::error_code error;
    fs::remove(target, error);
    throw;
  }
  if (!moved.empty()) {
    std::error_code error;
    fs::remove(moved, error);
  }
  // The list then holds the new number and no longer holds the moved picture.
  Refresh();
  return target;
}
