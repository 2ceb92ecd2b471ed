#pragma once
// Element styles: the font and transition of the text elements Headline (kind 1), Maintext (2) and
// Footer (3); kind 0 is no element. A set holds at most one own style per kind and inherits the
// rest from its parent set. A set lives in the INI section ".styles" (for index -1) with the key
// "Count", its styles in ".styles.ElemStyle0", ".styles.ElemStyle1", ... in the order Headline,
// Maintext, Footer of those it has.

#include <QFont>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/MemIniFilePersistent_Prj.h"

// A set of font styles.
struct TFontStyles {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

class TElementStyle : public TMemIniFilePersistent {
 public:
  // Prefix + ".ElemStyle" + index.
  std::string SectionName(int index) const override;
  // The keys "ElementKind" (its low byte), "Font.Name", "Font.Color", "Font.Size",
  // "Font.Style.Bold", "Font.Style.Italic", "Font.Style.Underline", "Font.Style.Strikeout" and
  // "WipeIdx", in that order. Missing keys read as -1, false or "".
  void LoadFromIni(const TCustomFastIniFile& ini, const std::string& prefix, int index) override;
  void SaveToIni(TCustomFastIniFile& ini, const std::string& prefix, int index) override;
  // Copies the six fields.
  void AssignFrom(const TElementStyle& style);

  uint8_t ElementKind = 0;
  std::string FontName;
  int32_t FontColor = 0;
  int32_t FontSize = 0;
  TFontStyles FontStyle;
  int32_t WipeIdx = 0;
};

class TElementStyles : public TMemIniFilePersistent {
 public:
  // The base section name + ".styles" (".styles" for index -1, whatever the prefix).
  std::string SectionName(int index) const override;
  // Reads "Count" styles (none when the section is missing) and makes each its kind's own style;
  // reading stops at the first style section that is missing, so a damaged count cannot run away.
  // A later style of a kind replaces an earlier one; own styles the file does not mention stay.
  void LoadFromIni(const TCustomFastIniFile& ini, const std::string& prefix, int index) override;
  // Writes the own styles of the kinds 1 to 3 in kind order, numbered from 0, then "Count".
  void SaveToIni(TCustomFastIniFile& ini, const std::string& prefix, int index) override;
  // Makes this set a copy of Set: its own styles copied, its parent taken.
  void AssignFrom(const TElementStyles& set);

  // The first own style of the kind, or null.
  TElementStyle* FindOwnStyle(int kind) const;
  // The effective style of the kind: the own one, else the parent's effective one. A kind that has
  // no style anywhere in the chain fails an assertion.
  TElementStyle* GetStyle(int kind) const;
  // Removes the own style of the kind, then appends Style (null only removes).
  void SetStyle(int kind, std::unique_ptr<TElementStyle> style);

  // The own styles, owned by the set.
  std::vector<std::unique_ptr<TElementStyle>> Styles;
  // The set the kinds without own style come from; not owned.
  TElementStyles* Parent = nullptr;
};

// The default font of an element kind: "Arial", size 30 for Headline, 10 for Maintext and 15 for
// Footer. Any other kind is a program error ("A34547681").
QFont GetElementParentFontStyle(int kind);
