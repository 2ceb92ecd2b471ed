/*
 * Binds a control to one named field of a RecordBuffer through a subscription. The buffer's
 * notices reach DataChanged, which clears the modified mark and calls OnDataChange only for the
 * bound field or for a whole-record change (null field). UpdateRecord writes back only after
 * Modified marked the link.
 */
#include "pool/FieldLink.h"

namespace vl {

FieldLink::~FieldLink() {
  Detach();
}

void FieldLink::SetDataSource(RecordBuffer* buffer) {
  // Same buffer: there is nothing to rebind or show anew.
  if (buffer == buffer_) return;
  Detach();
  buffer_ = buffer;
  Attach();
  DataChanged(nullptr);
}

void FieldLink::SetFieldName(const std::string& name) {
  fieldName_ = name;
  DataChanged(nullptr);
}

RecordField* FieldLink::Field() const {
  if (buffer_ == nullptr || fieldName_.empty()) return nullptr;
  return buffer_->FindField(fieldName_);
}

bool FieldLink::Editing() const {
  return buffer_ != nullptr && buffer_->Editing();
}

bool FieldLink::Edit() {
  if (!CanModify()) return false;
  buffer_->Edit();
  return true;
}

void FieldLink::UpdateRecord() {
  if (!modified_) return;
  // The mark is cleared before the check, so a link that cannot modify drops the pending change.
  modified_ = false;
  if (!CanModify()) return;
  buffer_->Edit();
  if (OnUpdateData) OnUpdateData();
}

void FieldLink::Attach() {
  if (buffer_ == nullptr) return;
  subscription_ = buffer_->Subscribe([this](const RecordField* field) { DataChanged(field); },
                                     [this] {
                                       // The buffer is going away: forget it without touching it.
                                       buffer_ = nullptr;
                                       subscription_ = 0;
                                       modified_ = false;
                                       if (OnDataChange) OnDataChange();
                                     });
}

void FieldLink::Detach() {
  // The buffer's going-away notice clears both, so a buffer that is gone is never called.
  if (buffer_ != nullptr && subscription_ != 0) buffer_->Unsubscribe(subscription_);
  subscription_ = 0;
}

void FieldLink::DataChanged(const RecordField* field) {
  if (field != nullptr && field != Field()) return;
  // A fresh value from the record replaces whatever the user had not yet written.
  modified_ = false;
  if (OnDataChange) OnDataChange();
}

}  // namespace vl
