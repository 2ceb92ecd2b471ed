#pragma once
// The wallpaper tool's history: every wallpaper it has set is kept as a numbered copy
// ("0000000.bmp", "0000001.bmp", ...) in one folder, the highest number the newest. Other files in
// the folder are no part of it. Positions count from the wallpaper being set: -1 is a new picture,
// 0 the current wallpaper, k > 0 the picture k steps back.

#include <functional>
#include <string>
#include <vector>

class TWallpaperHistory {
 public:
  explicit TWallpaperHistory(std::string folder) : folder_(std::move(folder)) {}

  // Seven digits and ".bmp", nothing else.
  static bool IsHistoryName(const std::string& name);
  // "New", "Current", or "<k> step(s) back in history".
  static std::string PositionCaption(int position);

  const std::string& Folder() const { return folder_; }
  // Creates the folder when missing and lists its history pictures, oldest first.
  void Refresh();
  const std::vector<std::string>& Names() const { return names_; }
  int Count() const { return static_cast<int>(names_.size()); }
  // The picture `position` steps back (1..Count()-1: the newest picture is the current wallpaper).
  std::string FileAt(int position) const;
  // Where the next wallpaper is kept: one above the newest number, or 0000000.bmp.
  std::string NextFile() const;

  // Keeps the picture shown at `position` as the newest history picture, hands that file to `apply`
  // (which shows it on the desktop) and returns it. The current wallpaper (position 0) is nothing new:
  // it is handed on as it is and nothing is copied. A picture from the history moves to the newest
  // number. Raises Exception when the copy fails. When `apply` raises, the desktop did not take the
  // picture: the history stays as it was and the exception goes on.
  std::string Commit(const std::string& shownFile, int position,
                     const std::function<void(const std::string& file)>& apply = {});

 private:
  std::string folder_;
  std::vector<std::string> names_;
};
