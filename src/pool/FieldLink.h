#pragma once
// The link between one control and one field of a RecordBuffer. The control shows the field when
// the link reports a data change, and writes its own value into the field only through
// UpdateRecord after a user action marked the link modified: showing a value never writes it back.

#include <functional>
#include <string>

#include "pool/RecordBuffer.h"

namespace vl {

class FieldLink {
 public:
  FieldLink() = default;
  ~FieldLink();
  FieldLink(const FieldLink&) = delete;
  FieldLink& operator=(const FieldLink&) = delete;

  // Binds to Buffer (null unbinds) and shows the field at once.
  void SetDataSource(RecordBuffer* buffer);
  RecordBuffer* DataSource() const { return buffer_; }
  void SetFieldName(const std::string& name);
  const std::string& FieldName() const { return fieldName_; }
  // The bound field, or null without a source or when the source has no such field.
  RecordField* Field() const;

  bool ReadOnly = false;
  // Whether the record is in edit state.
  bool Editing() const;
  bool CanModify() const { return !ReadOnly && Field() != nullptr; }
  // Puts the record into edit state; false when the link cannot modify.
  bool Edit();
  // A user action changed the control's value.
  void Modified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  // Writes the control's value (OnUpdateData) when the link is modified.
  void UpdateRecord();

  // The field's value (or the whole record) changed: the control shows Field() anew.
  std::function<void()> OnDataChange;
  // The control writes its value into Field().
  std::function<void()> OnUpdateData;

 private:
  void Attach();
  void Detach();
  void DataChanged(const RecordField* field);

  RecordBuffer* buffer_ = nullptr;
  std::string fieldName_;
  int subscription_ = 0;
  bool modified_ = false;
};

}  // namespace vl
