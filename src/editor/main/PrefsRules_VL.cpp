/*
 * Turns thumbnail choices, stored sizes and row choices into numbers, using fixed tables and
 * without touching any widget.
 */
#include "editor/main/PrefsRules_VL.h"

#include <algorithm>
#include <charconv>

namespace {
constexpr TThumbSize kChoices[] = {{80, 60}, {160, 120}, {320, 240}};
constexpr int kRows[] = {150, 100, 50, 25, 10, 7, 5};
constexpr int kMinSide = 16;
constexpr int kMaxSide = 1024;

// The whole text must parse, so "12px", " 12" and "+12" all fail, as does "".
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

TThumbSize ThumbSizeForChoice(int index) {
  // Indexes 0 to 2 are kChoices' entries.
  if (index < 0 || index > 2) return kChoices[1];
  return kChoices[index];
}

int ChoiceForThumbSize(const TThumbSize& size) {
  for (int i = 0; i < 3; ++i)
    if (kChoices[i] == size) return i;
  return -1;
}

TThumbSize ReadStoredThumbSize(const std::string& width, const std::string& height) {
  int w = 0, h = 0;
  // For example, "0" and "5000" give 16 x 1024, and "-3" and "10" give 16 x 16.
  if (!ParseInt(width, w) || !ParseInt(height, h) || (w == 0 && h == 0)) return {};
  return {std::clamp(w, kMinSide, kMaxSide), std::clamp(h, kMinSide, kMaxSide)};
}

int MaxRowsForIndex(int index) {
  // Index 7, "Fit to width", lies past kRows' seven entries and so gives 0.
  if (index < 0 || index >= static_cast<int>(std::size(kRows))) return 0;
  return kRows[index];
}
