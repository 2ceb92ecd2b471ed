/*
 * Two binders that tie a widget to a record field. A user edit goes through WriteField. When the
 * write is refused, Show puts the field's own value back into the widget. Show blocks the widget's
 * signals so that setting it does not come back as a user edit.
 */
#include "editor/pages/PageBinders_VL.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "pool/RecordBuffer.h"

namespace vl {

MemoBinder::MemoBinder(QPlainTextEdit* memo, RecordBuffer* buffer, const std::string& fieldName)
    : FieldBinder(memo, buffer, fieldName), memo_(memo) {
  connect(memo, &QPlainTextEdit::textChanged, this, [this] {
    const std::string value = memo_->toPlainText().toStdString();
    // When the write is refused, the memo is reset to the field's current text.
    if (!WriteField([&](RecordField& f) { f.SetAsString(value); })) Show(link_.Field());
  });
  Bind(buffer, fieldName);
}

void MemoBinder::Show(const RecordField* field) {
  QSignalBlocker block(memo_);
  const QString text = field == nullptr ? QString() : QString::fromStdString(field->AsString());
  if (memo_->toPlainText() != text) memo_->setPlainText(text);
}

LookupComboBinder::LookupComboBinder(QComboBox* combo, RecordBuffer* buffer, const std::string& fieldName)
    : FieldBinder(combo, buffer, fieldName), combo_(combo) {
  // Qt emits activated for user picks only, not for setCurrentIndex, so Show never writes the
  // field.
  connect(combo, &QComboBox::activated, this, [this](int index) {
    const int key = combo_->itemData(index).toInt();
    if (!WriteField([key](RecordField& f) { f.SetAsInteger(key); })) Show(link_.Field());
  });
  Bind(buffer, fieldName);
}

void LookupComboBinder::SetRows(const TLookupTable& rows) {
  {
    QSignalBlocker block(combo_);
    combo_->clear();
    for (const TLookupRow& row : rows) combo_->addItem(QString::fromStdString(row.Text), row.Idx);
  }
  // Show runs after the block has ended, and it sets its own block.
  Show(link_.Field());
}

void LookupComboBinder::Show(const RecordField* field) {
  QSignalBlocker block(combo_);
  // findData gives -1 for a key with no row, so such a key shows no item, like NULL. For example,
  // key 7 among rows keyed 0 to 5 leaves the combo empty.
  combo_->setCurrentIndex(field == nullptr || field->IsNull() ? -1 : combo_->findData(field->AsInteger()));
}

}  // namespace vl
