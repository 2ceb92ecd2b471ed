#pragma once
// Binders the settings pages need beyond the platform's: a memo and a lookup combo box whose
// integer field holds a row's key.

#include <string>

#include "model/gfx/Utils_VL.h"
#include "platform/widgets/RecordBinders.h"

class QComboBox;
class QPlainTextEdit;

namespace vl {

// String field, edited as several lines.
class MemoBinder : public FieldBinder {
 public:
  MemoBinder(QPlainTextEdit* memo, RecordBuffer* buffer, const std::string& fieldName);

 protected:
  void Show(const RecordField* field) override;

 private:
  QPlainTextEdit* memo_;
};

// Integer field holding the key of one row of a lookup table; a key without row shows no item.
class LookupComboBinder : public FieldBinder {
 public:
  LookupComboBinder(QComboBox* combo, RecordBuffer* buffer, const std::string& fieldName);
  // Replaces the rows (keys and texts) and shows the field again.
  void SetRows(const TLookupTable& rows);

 protected:
  void Show(const RecordField* field) override;

 private:
  QComboBox* combo_;
};

}  // namespace vl
