#pragma once
// User-interface helpers that need no widgets: sentence endings of messages, plain captions,
// points and rectangles, plurals. The widget operations live in platform/widgets/kestroWidgetUtils.h.

#include <string>

#include "pool/Geometry.h"
#include "pool/kestroEssentials.h"

class TksUtils : public TksEssentials {
 public:
  // The last character; '\0' for an empty text (no closing character).
  char LastChar(const std::string& Text) const;
  // Makes a message end a sentence: the text unchanged when, with blanks and control characters
  // trimmed at both ends, it ends with "!", ")", "." or "?"; otherwise the untrimmed text + ".".
  std::string EndSentence(const std::string& Text) const;
  // A command's caption for display: every "&" dropped unless it follows another "&" ("&&" gives
  // "&"), every "..." removed, blanks trimmed at both ends.
  std::string PlainCaption(const std::string& Caption) const;
  vl::Point MakePoint(int X, int Y) const { return {X, Y}; }
  // TopLeft gets the smaller X and Y, BottomRight the larger ones.
  void OrderCorners(vl::Point P1, vl::Point P2, vl::Point& TopLeft, vl::Point& BottomRight) const;
  // Self-check of OrderCorners on fixed pairs; raises EAssertionFailed when one comes out wrong.
  void TestOrderCorners() const;
  // "" for 1, else "s".
  std::string PluralS(int Count) const { return Count == 1 ? "" : "s"; }
  // Left <= X < Right and Top <= Y < Bottom.
  bool PointInRect(vl::Point P, const vl::Rect& R) const {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
  }
};

// The one helper instance, created on first use.
TksUtils& ksUtils();
