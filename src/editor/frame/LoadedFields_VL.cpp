/*
 * Snapshots a record buffer's field values as text, with NULL kept apart from every string, so
 * CopyBack writes to a property list only the fields the user set to something new.
 */
#include "editor/frame/LoadedFields_VL.h"

#include "model/gfx/Utils_VL.h"
#include "pool/RecordBuffer.h"

void TLoadedFields::Remember(vl::RecordBuffer& table) {
  loaded_.clear();
  for (int i = 0; i < table.FieldCount(); ++i) {
    vl::RecordField& field = table.Field(i);
    loaded_[field.Name()] = field.IsNull() ? std::nullopt : std::optional<std::string>(field.AsString());
  }
}

bool TLoadedFields::Changed(vl::RecordBuffer& table, const std::string& name) const {
  const vl::RecordField& field = table.FieldByName(name);
  // A NULL field never counts as changed, even when it was loaded with a value.
  if (field.IsNull()) return false;
  const auto it = loaded_.find(name);
  return it == loaded_.end() || it->second != field.AsString();
}

void TLoadedFields::CopyBack(TPropValueList& list, vl::RecordBuffer& table, const std::string& name) const {
  if (Changed(table, name)) TVLUtils::CopyFieldToProp(list, table, name);
}
