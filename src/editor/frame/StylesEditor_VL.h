#pragma once
// What the element styles editor does to a set of styles, without a screen: the element shown
// (1 Headline, 2 Maintext, 3 Footer), whether it inherits, and the three changes. The first change
// of an inherited element gives it an own style that copies the inherited values, then applies the
// change; choosing an element never creates a style. The set is changed at once; whether a change
// lasts is the host's decision.

#include <string>

#include "model/ElementStyles_Prj.h"

class TStylesEditor {
 public:
  // The element kinds in list order: list item i edits kind i + 1.
  static constexpr int kKinds = 3;

  // Not owned; null until set. Selects Headline.
  void SetStyles(TElementStyles* styles);
  TElementStyles* StyleSet() const { return styleSet_; }

  void SelectKind(int kind);
  int Kind() const { return kind_; }

  // The effective style of the chosen kind (EAssertionFailed without a set).
  TElementStyle& CurrentStyle() const;
  // The chosen kind has no own style.
  bool Inherits() const;

  // Font: name, colour, size and style.
  void SetFont(const std::string& name, int color, int size, const TFontStyles& style);
  // The display effect (the list's item index).
  void SetWipeIdx(int index);
  // Removes the chosen kind's own style, so it inherits again.
  void RevertToInherited();

 private:
  // Gives an inherited kind its own copy of the effective style.
  TElementStyle& MakeOwnStyle();

  TElementStyles* styleSet_ = nullptr;
  int kind_ = 1;
};
