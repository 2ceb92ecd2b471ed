/*
 * Adds an index slide's layout numbers, colours and layout template to the base thumbnail page.
 * AddFields declares these fields on the table, LoadFields copies them from the value list, and
 * SaveToList writes them back. Each step runs after the base class's own step. The two static name
 * lists drive all three steps, so a name added to a list is declared, loaded and saved alike.
 */
#include "editor/pages/MenuThumbnailPage_VL.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/PropValueList.h"
#include "model/gfx/Utils_VL.h"

// AddFields, LoadFields and SaveToList all share this list. The static is built on the first call
// and lives until the program ends.
const std::vector<std::string>& TMenuThumbnailPage::IntegerFields() {
  static const std::vector<std::string> names = {"RowCount", "MenuLeft", "MenuTop",       "MenuWidth",
                                                 "XSpacing", "YSpacing", "ImageWidthPct", "BorderSize"};
  return names;
}

// Colours are stored as integer fields too, as AddFields declares them.
const std::vector<std::string>& TMenuThumbnailPage::ColorFields() {
  static const std::vector<std::string> names = {"LabelColor", "DescrColor", "InfoColor"};
  return names;
}

std::vector<std::string> TMenuThumbnailPage::LayoutTemplates(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads keep a missing or unreadable folder from throwing. The loop then
  // yields no names and the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::string ext = entry.path().extension().string();
    // The extension is lower-cased so that "Menu.HTML" matches as well as "menu.htm".
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".htm" || ext == ".html") names.push_back(entry.path().filename().string());
  }
  // This is a byte-wise sort, so names starting with an upper-case letter come before lower-case
  // ones.
  std::sort(names.begin(), names.end());
  return names;
}

void TMenuThumbnailPage::AddFields() {
  TThumbnailPage::AddFields();
  for (const std::string& name : IntegerFields()) Table().AddField(name, vl::FieldType::Integer);
  for (const std::string& name : ColorFields()) Table().AddField(name, vl::FieldType::Integer);
  Table().AddField("LayoutTemplate", vl::FieldType::String);
}

void TMenuThumbnailPage::LoadFields() {
  TThumbnailPage::LoadFields();
  // One index slide only: its own values.
  for (const std::string& name : IntegerFields()) TVLUtils::CopyPropToField(ValueList(), Table(), name);
  for (const std::string& name : ColorFields()) TVLUtils::CopyPropToField(ValueList(), Table(), name);
  TVLUtils::CopyPropToField(ValueList(), Table(), "LayoutTemplate");
}

void TMenuThumbnailPage::SaveToList(TPropValueList& values) {
  TThumbnailPage::SaveToList(values);
  for (const std::string& name : IntegerFields()) TVLUtils::CopyFieldToProp(values, Table(), name);
  for (const std::string& name : ColorFields()) TVLUtils::CopyFieldToProp(values, Table(), name);
  TVLUtils::CopyFieldToProp(values, Table(), "LayoutTemplate");
}
