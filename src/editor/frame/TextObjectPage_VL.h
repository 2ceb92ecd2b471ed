#pragma once
// What the text object dialog does, without a screen: the text and its see-through percentage in a
// one-record table, and the edited font (name, size, style, colour). Saving keeps bold and italic of
// the style only: the stored style number has no room for underline and strike-out.

#include <string>

#include "editor/frame/LoadedFields_VL.h"
#include "model/ElementStyles_Prj.h"
#include "pool/RecordBuffer.h"

class TPropValueList;
class TVLTextObject;

struct TEditedFont {
  std::string Name;
  int Size = 10;
  TFontStyles Style;
  int Color = 0;  // 0x00BBGGRR
  bool operator==(const TEditedFont&) const = default;
};

class TTextObjectPage {
 public:
  // The most see-through a text may be, in percent.
  static constexpr int kMaxTransp = 99;

  TTextObjectPage();

  // Fills the table and the font from the object's values; a page loads once.
  void Load(TVLTextObject& text);
  // The fields the user changed and a changed font go into list; the object's font follows its values.
  void SaveToList(TPropValueList& list);

  // Stored texts break lines with CR LF, edit controls with LF alone.
  static std::string ToEditText(const std::string& stored);
  static std::string FromEditText(const std::string& edited);
  // The background the font preview stands on: black behind a light colour, white behind a dark one,
  // so that a white text (the usual choice over pictures) stays readable.
  static int PreviewBackground(int color);

  vl::RecordBuffer& DataSet() { return dataSet_; }
  TEditedFont Font;
  TVLTextObject* Text() const { return text_; }

 private:
  vl::RecordBuffer dataSet_;
  TLoadedFields loadedFields_;
  TEditedFont loadedFont_;
  TVLTextObject* text_ = nullptr;
};
