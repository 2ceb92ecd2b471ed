/*
 * Edits a set of element styles in place, one element kind at a time. CurrentStyle returns the
 * set's effective style for the chosen kind. Before it changes anything, each setter calls
 * MakeOwnStyle, which copies the effective style into a new own style when the kind has none, so
 * only that kind stops inheriting.
 */
#include "editor/frame/StylesEditor_VL.h"

#include <memory>

#include "pool/Assert.h"

void TStylesEditor::SetStyles(TElementStyles* styles) {
  styleSet_ = styles;
  // Choosing a new set resets the selection to kind 1.
  kind_ = 1;
}

void TStylesEditor::SelectKind(int kind) {
  VL_ASSERT(kind >= 1 && kind <= kKinds, "Element kind out of range");
  kind_ = kind;
}

TElementStyle& TStylesEditor::CurrentStyle() const {
  VL_ASSERT(styleSet_ != nullptr, "The styles editor has no style set");
  return *styleSet_->GetStyle(kind_);
}

bool TStylesEditor::Inherits() const {
  VL_ASSERT(styleSet_ != nullptr, "The styles editor has no style set");
  return styleSet_->FindOwnStyle(kind_) == nullptr;
}

TElementStyle& TStylesEditor::MakeOwnStyle() {
  if (!Inherits()) return CurrentStyle();
  auto own = std::make_unique<TElementStyle>();
  own->AssignFrom(CurrentStyle());
  own->ElementKind = static_cast<uint8_t>(kind_);
  // After SetStyle the set holds the copy as the kind's own style, so CurrentStyle now returns
  // that copy and no longer the inherited style.
  styleSet_->SetStyle(kind_, std::move(own));
  return CurrentStyle();
}

void TStylesEditor::SetFont(const std::string& name, int color, int size, const TFontStyles& style) {
  TElementStyle& own = MakeOwnStyle();
  own.FontName = name;
  own.FontColor = color;
  own.FontSize = size;
  own.FontStyle = style;
}

void TStylesEditor::SetWipeIdx(int index) {
  MakeOwnStyle().WipeIdx = index;
}

void TStylesEditor::RevertToInherited() {
  VL_ASSERT(styleSet_ != nullptr, "The styles editor has no style set");
  styleSet_->SetStyle(kind_, nullptr);
}
