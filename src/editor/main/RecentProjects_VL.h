#pragma once
// The recent-projects list of the File menu's "Reopen" submenu: the newest first, each file once, at
// most kMaxItems. It lives in the per-user store (key "Software\\Vellumark", section "MRU Items", one
// value per entry named by its place, "1" first) and every change is written through at once, so a
// crash never loses an entry. The stored list is outside input: empty, repeated and surplus entries
// are skipped when it is read.

#include <string>
#include <vector>

class TRecentProjects {
 public:
  static constexpr int kMaxItems = 9;

  // Reads the stored list.
  TRecentProjects();

  const std::vector<std::string>& Items() const { return items_; }
  // Puts the file at the top (moving it there when it is listed already).
  void Add(const std::string& fileName);
  void Remove(const std::string& fileName);
  void Clear();
  // Drops the entries whose file no longer exists.
  void RemoveObsolete();

 private:
  void Store() const;

  std::vector<std::string> items_;
};

// The menu text of the entry at index (0-based): its number as the accelerator, then the path with
// every "&" doubled so that it shows as written.
std::string RecentMenuCaption(int index, const std::string& fileName);
