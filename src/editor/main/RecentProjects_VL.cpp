/*
 * Keeps the list of recently used projects in memory and mirrors it in the per-user store. The
 * constructor reads places 1 to kMaxItems. Add, Remove, Clear and RemoveObsolete edit items_ and
 * then call Store whenever the list changed; Store rewrites the whole section.
 */
#include "editor/main/RecentProjects_VL.h"

#include <algorithm>
#include <filesystem>

#include "pool/UserStore.h"

namespace {
constexpr const char* kKey = "Software\\Vellumark";
constexpr const char* kSection = "MRU Items";

bool IsFile(const std::string& fileName) {
  std::error_code error;
  return std::filesystem::is_regular_file(fileName, error);
}
}  // namespace

TRecentProjects::TRecentProjects() {
  const vl::UserStore store(kKey);
  for (int place = 1; place <= kMaxItems; ++place) {
    const std::string item = store.ReadString(kSection, std::to_string(place), "");
    // A missing place reads as "", so gaps are skipped and later entries move up. A repeated entry
    // keeps only its first, higher place: stored "a", "", "a", "b" gives {a, b}.
    if (item.empty() || std::find(items_.begin(), items_.end(), item) != items_.end()) continue;
    items_.push_back(item);
  }
}

void TRecentProjects::Add(const std::string& fileName) {
  if (fileName.empty()) return;
  // Erasing first turns a re-added file into a move rather than a second entry. When a tenth file
  // arrives, resize then drops the oldest entry at the end.
  std::erase(items_, fileName);
  items_.insert(items_.begin(), fileName);
  if (items_.size() > static_cast<size_t>(kMaxItems)) items_.resize(kMaxItems);
  Store();
}

void TRecentProjects::Remove(const std::string& fileName) {
  if (std::erase(items_, fileName) > 0) Store();
}

void TRecentProjects::Clear() {
  items_.clear();
  Store();
}

void TRecentProjects::RemoveObsolete() {
  if (std::erase_if(items_, [](const std::string& item) { return !IsFile(item); }) > 0) Store();
}

void TRecentProjects::Store() const {
  vl::UserStore store(kKey);
  // Erasing the section first keeps stale places from surviving. After 5 entries shrink to 4,
  // value "5" would otherwise stay and be read back.
  store.EraseSection(kSection);
  for (size_t i = 0; i < items_.size(); ++i) store.WriteString(kSection, std::to_string(i + 1), items_[i]);
}

std::string RecentMenuCaption(int index, const std::string& fileName) {
  // Index 0 gives "&1 ". With at most kMaxItems (9) entries the accelerator stays one digit, 1 to
  // 9.
  std::string caption = "&" + std::to_string(index + 1) + " ";
  for (char c : fileName) {
    caption += c;
    // "a&b.vlp" at index 0 becomes "&1 a&&b.vlp", which the menu shows as "1 a&b.vlp" with no
    // accelerator on b.
    if (c == '&') caption += '&';
  }
  return caption;
}
