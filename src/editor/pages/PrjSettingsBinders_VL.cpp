/*
 * The same two binders, in vl::pages, with two differences. The combo does not write items that
 * carry no data. The memo stores CRLF line breaks while showing LF ones. The memo also guards its
 * textChanged handler with the showing_ flag instead of a signal blocker.
 */
#include "editor/pages/PrjSettingsBinders_VL.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace vl::pages {

LookupComboBinder::LookupComboBinder(QComboBox* combo, RecordBuffer* buffer, const std::string& fieldName)
    : FieldBinder(combo, buffer, fieldName), combo_(combo) {
  // activated comes from the user only.
  connect(combo, &QComboBox::activated, this, [this](int index) {
    const QVariant value = combo_->itemData(index);
    // An item added without data gives an invalid QVariant. Instead of writing 0, the field's
    // value is shown again.
    if (!value.isValid() || !WriteField([&](RecordField& f) { f.SetAsInteger(value.toInt()); }))
      Show(link_.Field());
  });
  Bind(buffer, fieldName);
}

void LookupComboBinder::SetRows(const TLookupTable& rows) {
  {
    QSignalBlocker block(combo_);
    combo_->clear();
    for (const TLookupRow& row : rows) combo_->addItem(QString::fromStdString(row.Text), row.Idx);
  }
  Show(link_.Field());
}

void LookupComboBinder::Show(const RecordField* field) {
  QSignalBlocker block(combo_);
  combo_->setCurrentIndex(field == nullptr || field->IsNull() ? -1 : combo_->findData(field->AsInteger()));
}

MemoBinder::MemoBinder(QPlainTextEdit* memo, RecordBuffer* buffer, const std::string& fieldName)
    : FieldBinder(memo, buffer, fieldName), memo_(memo) {
  connect(memo, &QPlainTextEdit::textChanged, this, [this] {
    // setPlainText in Show raises textChanged. The flag keeps that signal from being written back
    // as an edit.
    if (showing_) return;
    // The stored text keeps the line breaks of the system's files.
    QString text = memo_->toPlainText();
    // For example, the typed "a\nb" is stored as "a\r\nb".
    text.replace('\n', "\r\n");
    const std::string value = text.toStdString();
    if (!WriteField([&](RecordField& f) { f.SetAsString(value); })) Show(link_.Field());
  });
  Bind(buffer, fieldName);
}

void MemoBinder::Show(const RecordField* field) {
  showing_ = true;
  QString text = field == nullptr ? QString() : QString::fromStdString(field->AsString());
  // This undoes the conversion made on write. Stored "a\r\nb" then compares equal to the memo's
  // "a\nb", so an unchanged memo is left untouched, which keeps the cursor in place.
  text.replace("\r\n", "\n");
  if (memo_->toPlainText() != text) memo_->setPlainText(text);
  showing_ = false;
}

}  // namespace vl::pages
