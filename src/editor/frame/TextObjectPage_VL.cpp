/*
 * Holds a text object's editable values in a one-record table (the text and its transparency) and
 * in a separate font struct. Load copies the object's properties in, clamps the transparency, and
 * keeps the loaded table values through TLoadedFields and the loaded font. It leaves the record in
 * edit mode with nothing marked modified. SaveToList posts the record, copies back only the
 * changed fields, writes all four font properties when the font differs, and opens editing again.
 */
#include "editor/frame/TextObjectPage_VL.h"

#include <algorithm>

#include "model/MediaObject_VL.h"
#include "model/gfx/Utils_VL.h"
#include "pool/Assert.h"

TTextObjectPage::TTextObjectPage() {
  dataSet_.AddField("Text", vl::FieldType::String);
  dataSet_.AddField("FontName", vl::FieldType::String);
  dataSet_.AddField("FontSize", vl::FieldType::Integer);
  dataSet_.AddField("FontTypo", vl::FieldType::Integer);
  dataSet_.AddField("FontColor", vl::FieldType::Integer);
  vl::RecordField& transp = dataSet_.AddField("FontTransp", vl::FieldType::Integer);
  transp.MinValue = 0;
  transp.MaxValue = kMaxTransp;
}

void TTextObjectPage::Load(TVLTextObject& text) {
  VL_ASSERT(text_ == nullptr, "The text page is already loaded");
  text_ = &text;
  vl::LoadingScope loading(dataSet_);
  dataSet_.Edit();
  TVLUtils::CopyPropToField(text.Props, dataSet_, "Text");
  TVLUtils::CopyPropToField(text.Props, dataSet_, "FontTransp");
  // A value read from a file may lie outside the bar's range.
  vl::RecordField& transp = dataSet_.FieldByName("FontTransp");
  // For example, a stored 150 becomes 99 and a stored -5 becomes 0.
  transp.SetAsInteger(std::clamp(transp.AsInteger(), 0, kMaxTransp));
  Font.Name = text.Props.ValueByName("FontName")->GetString();
  Font.Size = text.Props.ValueByName("FontSize")->GetInt();
  const int typo = text.GetFontTypo();
  // A font typo outside 0 to 3 is treated as 0.
  Font.Style = vl::TypoToFontStyle(typo >= 0 && typo <= 3 ? typo : 0);
  Font.Color = text.Props.ValueByName("FontColor")->GetColor();
  loadedFont_ = Font;
  // Remember takes the values after Post. ClearModified afterwards keeps the loading itself from
  // counting as a user edit.
  dataSet_.Post();
  loadedFields_.Remember(dataSet_);
  dataSet_.Edit();
  dataSet_.ClearModified();
}

void TTextObjectPage::SaveToList(TPropValueList& list) {
  VL_ASSERT(text_ != nullptr, "The text page is not loaded");
  dataSet_.Post();
  loadedFields_.CopyBack(list, dataSet_, "Text");
  loadedFields_.CopyBack(list, dataSet_, "FontTransp");
  // The font is written all or nothing: a difference in name, size, style or colour writes all
  // four properties.
  if (!(Font == loadedFont_)) {
    list.ValueByName("FontName")->SetString(Font.Name);
    list.ValueByName("FontSize")->SetInt(Font.Size);
    list.ValueByName("FontTypo")->SetInt(vl::FontStyleToTypo(Font.Style));
    list.ValueByName("FontColor")->SetColor(Font.Color);
  }
  // Only a save into the object's own list refreshes the object's font; a save into another list
  // leaves the object's font as it was.
  if (&list == &text_->Props) text_->PropsToFont();
  // Editing opens again, so the memo and the bar can keep writing after a Preview save.
  dataSet_.Edit();
}

std::string TTextObjectPage::ToEditText(const std::string& stored) {
  std::string result;
  result.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r') {
      // A CR LF pair and a lone CR each become one LF, so "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
      result += '\n';
    } else {
      result += stored[i];
    }
  }
  return result;
}

std::string TTextObjectPage::FromEditText(const std::string& edited) {
  std::string result;
  result.reserve(edited.size() + edited.size() / 16);
  for (char c : edited) {
    // Every LF gets a CR in front of it, so "a\nb" becomes "a\r\nb"; the reserve above allows for
    // one break per 16 characters.
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

int TTextObjectPage::PreviewBackground(int color) {
  const int red = color & 0xFF;
  const int green = (color >> 8) & 0xFF;
  const int blue = (color >> 16) & 0xFF;
  // Perceived brightness (ITU-R BT.601 weights) out of 255 * 1000.
  const int brightness = red * 299 + green * 587 + blue * 114;
  // The cut is half of full brightness. Green (0x00FF00) scores 149685 and gets black; blue
  // (0xFF0000) scores 29070 and gets white.
  return brightness >= 128 * 1000 ? 0x000000 : 0xFFFFFF;
}
