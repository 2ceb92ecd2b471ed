/*
 * Reads, writes and copies element styles and resolves a kind's effective style through parent
 * sets. Load creates one TElementStyle per style section and files it under its kind with
 * SetStyle. Save writes only kinds 1 to 3. GetStyle walks the Parent chain, stopping at 64 sets so
 * a cycle cannot hang. Own styles are owned by their set, while Parent is only borrowed and must
 * outlive it.
 */
#include "model/ElementStyles_Prj.h"

#include <algorithm>

#include "pool/Assert.h"
#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

namespace {

// No set has more styles than this in a sane file; three kinds are all there are.
constexpr int kMaxStylesRead = 1000;
// Parent chains are short (project, preferences, built-in); a longer one is a cycle.
constexpr int kMaxParentDepth = 64;

}  // namespace

// ---- TElementStyle ----

std::string TElementStyle::SectionName(int index) const {
  // For a set saved at index -1 the prefix is ".styles", so style 1 lives in ".styles.ElemStyle1".
  return Prefix + ".ElemStyle" + std::to_string(index);
}

void TElementStyle::LoadFromIni(const TCustomFastIniFile& ini, const std::string& prefix, int index) {
  TMemIniFilePersistent::LoadFromIni(ini, prefix, index);
  // Only the low byte is kept. A missing key reads as -1 and becomes 255, which is no kind 1 to 3,
  // so SaveToIni drops that style.
  ElementKind = static_cast<uint8_t>(ReadInt(index, "ElementKind") & 0xFF);
  FontName = ReadStr(index, "Font.Name");
  FontColor = ReadInt(index, "Font.Color");
  FontSize = ReadInt(index, "Font.Size");
  FontStyle.Bold = ReadBool(index, "Font.Style.Bold");
  FontStyle.Italic = ReadBool(index, "Font.Style.Italic");
  FontStyle.Underline = ReadBool(index, "Font.Style.Underline");
  FontStyle.StrikeOut = ReadBool(index, "Font.Style.Strikeout");
  WipeIdx = ReadInt(index, "WipeIdx");
}

void TElementStyle::SaveToIni(TCustomFastIniFile& ini, const std::string& prefix, int index) {
  TMemIniFilePersistent::SaveToIni(ini, prefix, index);
  WriteInt(index, "ElementKind", ElementKind);
  WriteStr(index, "Font.Name", FontName);
  WriteInt(index, "Font.Color", FontColor);
  WriteInt(index, "Font.Size", FontSize);
  WriteBool(index, "Font.Style.Bold", FontStyle.Bold);
  WriteBool(index, "Font.Style.Italic", FontStyle.Italic);
  WriteBool(index, "Font.Style.Underline", FontStyle.Underline);
  WriteBool(index, "Font.Style.Strikeout", FontStyle.StrikeOut);
  WriteInt(index, "WipeIdx", WipeIdx);
}

void TElementStyle::AssignFrom(const TElementStyle& style) {
  ElementKind = style.ElementKind;
  FontName = style.FontName;
  FontColor = style.FontColor;
  FontSize = style.FontSize;
  FontStyle = style.FontStyle;
  WipeIdx = style.WipeIdx;
}

// ---- TElementStyles ----

std::string TElementStyles::SectionName(int index) const {
  return TMemIniFilePersistent::SectionName(index) + ".styles";
}

void TElementStyles::LoadFromIni(const TCustomFastIniFile& ini, const std::string& prefix, int index) {
  TMemIniFilePersistent::LoadFromIni(ini, prefix, index);
  const std::string section = SectionName(index);
  // A missing or negative Count skips the loop, and the cap keeps a huge count from looping long.
  const int count = std::min(ReadInt(index, "Count"), kMaxStylesRead);
  std::vector<std::string> keys;
  for (int k = 0; k < count; ++k) {
    keys.clear();
    ini.ReadSection(section + ".ElemStyle" + std::to_string(k), keys);
    if (keys.empty()) break;
    auto style = std::make_unique<TElementStyle>();
    style->LoadFromIni(ini, section, k);
    // The kind is taken before the move, because style is empty afterwards.
    const int kind = style->ElementKind;
    SetStyle(kind, std::move(style));
  }
}

void TElementStyles::SaveToIni(TCustomFastIniFile& ini, const std::string& prefix, int index) {
  TMemIniFilePersistent::SaveToIni(ini, prefix, index);
  int n = 0;
  // Styles are numbered densely. A set with only Headline and Footer writes ElemStyle0 (kind 1),
  // ElemStyle1 (kind 3) and Count 2.
  for (int kind = 1; kind <= 3; ++kind) {
    if (TElementStyle* style = FindOwnStyle(kind)) style->SaveToIni(ini, SectionName(index), n++);
  }
  WriteInt(index, "Count", n);
}

void TElementStyles::AssignFrom(const TElementStyles& set) {
  // Without this guard, clearing Styles would destroy the very styles about to be copied.
  if (&set == this) return;
  Styles.clear();
  for (const auto& own : set.Styles) {
    auto copy = std::make_unique<TElementStyle>();
    copy->AssignFrom(*own);
    Styles.push_back(std::move(copy));
  }
  // The parent is shared, not copied; both sets then inherit from the same object.
  Parent = set.Parent;
}

TElementStyle* TElementStyles::FindOwnStyle(int kind) const {
  for (const auto& style : Styles)
    if (style->ElementKind == kind) return style.get();
  return nullptr;
}

TElementStyle* TElementStyles::GetStyle(int kind) const {
  const TElementStyles* set = this;
  // Each step moves to the parent. Reaching null or 64 sets ends the search and falls through to
  // the assertion.
  for (int depth = 0; set && depth < kMaxParentDepth; ++depth, set = set->Parent)
    if (TElementStyle* own = set->FindOwnStyle(kind)) return own;
  VL_ASSERT(false, "No element style of kind " + std::to_string(kind));
  return nullptr;
}

void TElementStyles::SetStyle(int kind, std::unique_ptr<TElementStyle> style) {
  // Every own style of the kind is removed, so a set never gathers duplicates of a kind.
  std::erase_if(Styles, [kind](const auto& own) { return own->ElementKind == kind; });
  if (style) Styles.push_back(std::move(style));
}

QFont GetElementParentFontStyle(int kind) {
  // Kind 1 gives 30, 2 gives 10, 3 gives 15. Any other kind gives 0 and reports a program error.
  const int size = kind == 1 ? 30 : kind == 2 ? 10 : kind == 3 ? 15 : 0;
  if (size == 0) ksError().ProgError("A34547681", "GetElementParentFontStyle");
  return QFont("Arial", size);
}
