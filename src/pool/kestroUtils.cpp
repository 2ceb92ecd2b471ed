/*
 * Message and caption tidying, corner ordering for rectangles, and one shared TksUtils instance.
 * Trim treats every byte up to the blank, control characters included, as removable. EndSentence
 * and PlainCaption both use it.
 */
#include "pool/kestroUtils.h"

#include "pool/Assert.h"
#include "pool/kestroStrings.h"

namespace {

bool IsBlankOrControl(char c) {
  // The unsigned cast keeps bytes 0x80 and above, such as UTF-8 sequences, from counting as
  // blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

char TksUtils::LastChar(const std::string& Text) const {
  return Text.empty() ? '\0' : Text.back();
}

std::string TksUtils::EndSentence(const std::string& Text) const {
  // Only the trimmed text is tested, and the untrimmed text is what gets returned. "Done. " is
  // returned as is, while "Hi " becomes "Hi .".
  switch (LastChar(Trim(Text))) {
    case '!':
    case ')':
    case '.':
    case '?':
      return Text;
    default:
      return Text + ".";
  }
}

std::string TksUtils::PlainCaption(const std::string& Caption) const {
  std::string kept;
  kept.reserve(Caption.size());
  for (std::size_t i = 0; i < Caption.size(); ++i)
    if (Caption[i] != '&' || (i > 0 && Caption[i - 1] == '&')) kept += Caption[i];
  return Trim(ReplaceAll(kept, "...", ""));
}

void TksUtils::OrderCorners(vl::Point P1, vl::Point P2, vl::Point& TopLeft, vl::Point& BottomRight) const {
  TopLeft = {IntMin(P1.X, P2.X), IntMin(P1.Y, P2.Y)};
  BottomRight = {IntMax(P1.X, P2.X), IntMax(P1.Y, P2.Y)};
}

void TksUtils::TestOrderCorners() const {
  struct Case {
    vl::Point p1, p2, topLeft, bottomRight;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}},     {{10, 10}, {0, 0}, {0, 0}, {10, 10}},
      {{0, 0}, {10, 10}, {0, 0}, {10, 10}}, {{0, 10}, {10, 0}, {0, 0}, {10, 10}},
      {{10, 0}, {0, 10}, {0, 0}, {10, 10}},
  };
  for (const Case& c : cases) {
    vl::Point topLeft, bottomRight;
    OrderCorners(c.p1, c.p2, topLeft, bottomRight);
    // All five pairs run, including the equal-point case and both diagonal orderings.
    VL_ASSERT(topLeft == c.topLeft && bottomRight == c.bottomRight, "OrderCorners puts the corners wrongly");
  }
}

TksUtils& ksUtils() {
  // A function-local static is created on the first call, and the language makes that start-up
  // thread-safe.
  static TksUtils utils;
  return utils;
}
