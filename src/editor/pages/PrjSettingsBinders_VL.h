#pragma once
// The two control kinds of the settings dialogs that the common binders do not cover: a list whose
// items stand for values (places, alignments, transitions) and a multi-line text.

#include "model/gfx/Utils_VL.h"
#include "platform/widgets/RecordBinders.h"

class QComboBox;
class QPlainTextEdit;

namespace vl::pages {

// An integer field shown as the row of a lookup table whose value it holds; a value without a row
// (or NULL) shows no selection.
class LookupComboBinder : public FieldBinder {
 public:
  LookupComboBinder(QComboBox* combo, RecordBuffer* buffer, const std::string& fieldName);
  // Replaces the rows and shows the field among them.
  void SetRows(const TLookupTable& rows);

 protected:
  void Show(const RecordField* field) override;

 private:
  QComboBox* combo_;
};

// A string field edited as lines of text; written as the user types.
class MemoBinder : public FieldBinder {
 public:
  MemoBinder(QPlainTextEdit* memo, RecordBuffer* buffer, const std::string& fieldName);

 protected:
  void Show(const RecordField* field) override;

 private:
  QPlainTextEdit* memo_;
  bool showing_ = false;
};

}  // namespace vl::pages
