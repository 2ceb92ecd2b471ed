/*
 * Each binder owns a FieldLink whose OnDataChange calls the subclass's Show, so every record
 * change repaints the control. A subclass constructor connects one signal that only user actions
 * emit and then calls Bind, which sets the field name and source and shows the field once. User
 * edits go through WriteField, which asks the link to Edit first; when that fails, the caller
 * calls Show to put the control back to the field's value. Show blocks the control's signals, so
 * displaying a value never loops back into a write.
 */
#include "platform/widgets/RecordBinders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "pool/Exceptions.h"

namespace vl {

// Buffer and name are not used here: Show is pure virtual and cannot be reached from this
// constructor, so each subclass calls Bind at the end of its own constructor.
FieldBinder::FieldBinder(QWidget* control, RecordBuffer*, const std::string&) : QObject(control) {
  link_.OnDataChange = [this] { Show(link_.Field()); };
}

// The name is set before the source, and the explicit Show paints the field's current value at
// once, including a null field pointer.
void FieldBinder::Bind(RecordBuffer* buffer, const std::string& fieldName) {
  link_.SetFieldName(fieldName);
  link_.SetDataSource(buffer);
  Show(link_.Field());
}

// write runs only after Edit succeeded; on false the field is untouched, and every caller in this
// file then calls Show again.
bool FieldBinder::WriteField(const std::function<void(RecordField&)>& write) {
  if (!link_.Edit()) return false;
  write(*link_.Field());
  return true;
}

CheckBoxBinder::CheckBoxBinder(QCheckBox* box, RecordBuffer* buffer, const std::string& fieldName,
                               bool inverted)
    : FieldBinder(box, buffer, fieldName), box_(box), inverted_(inverted) {
  // clicked comes from the user only (mouse, key, or a click() call standing for one). A NULL field
  // shows partly checked, and a click shows it checked.
  connect(box, &QCheckBox::clicked, this, [this] {
    const RecordField* field = link_.Field();
    // A NULL or missing field becomes !inverted_, which the box then shows as checked; a set field
    // flips its stored value, e.g. true to false, whatever the inversion, because Show compares
    // the value against inverted_.
    const bool value = field == nullptr || field->IsNull() ? !inverted_ : !field->AsBoolean();
    // Qt has already toggled the box, so a refused edit must repaint it from the field.
    if (!WriteField([value](RecordField& f) { f.SetAsBoolean(value); })) Show(link_.Field());
  });
  Bind(buffer, fieldName);
}

void CheckBoxBinder::Show(const RecordField* field) {
  QSignalBlocker block(box_);
  if (field == nullptr || field->IsNull()) {
    box_->setTristate(true);
    box_->setCheckState(Qt::PartiallyChecked);
  } else {
    box_->setTristate(false);
    box_->setCheckState(field->AsBoolean() != inverted_ ? Qt::Checked : Qt::Unchecked);
  }
}

LineEditBinder::LineEditBinder(QLineEdit* edit, RecordBuffer* buffer, const std::string& fieldName)
    : FieldBinder(edit, buffer, fieldName), edit_(edit) {
  connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    const RecordField* field = link_.Field();
    // String fields are written on every keystroke; other types only set typed_, so their text is
    // converted once, when editing ends, rather than at each partial keystroke.
    if (field != nullptr && field->Type() == FieldType::String) {
      const std::string value = text.toStdString();
      if (!WriteField([&](RecordField& f) { f.SetAsString(value); })) Show(link_.Field());
    } else {
      typed_ = true;
    }
  });
  connect(edit, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also fires when focus leaves without any typing; typed_ keeps that case from
    // writing anything.
    if (!typed_) return;
    typed_ = false;
    const std::string value = edit_->text().toStdString();
    try {
      if (!WriteField([&](RecordField& f) { f.SetAsString(value); })) Show(link_.Field());
    } catch (const EConvertError&) {
      Show(link_.Field());  // not a number: the field keeps its value
    }
  });
  Bind(buffer, fieldName);
}

void LineEditBinder::Show(const RecordField* field) {
  QSignalBlocker block(edit_);
  const QString text = field == nullptr ? QString() : QString::fromStdString(field->AsString());
  // Comparing first avoids setText, which moves the cursor and clears undo, when the field only
  // echoes text the user has just typed.
  if (edit_->text() != text) edit_->setText(text);
}

SpinBoxBinder::SpinBoxBinder(QSpinBox* spin, RecordBuffer* buffer, const std::string& fieldName)
    : FieldBinder(spin, buffer, fieldName), spin_(spin) {
  connect(spin, &QSpinBox::valueChanged, this, [this](int value) {
    // A value set by Show is not written back into the field.
    if (showing_) return;
    if (!WriteField([value](RecordField& f) { f.SetAsInteger(value); })) Show(link_.Field());
  });
  Bind(buffer, fieldName);
}

void SpinBoxBinder::Show(const RecordField* field) {
  showing_ = true;
  {
    QSignalBlocker block(spin_);
    if (field == nullptr || field->IsNull()) {
      // clear only empties the shown text; the spin box's value itself stays.
      spin_->clear();
    } else {
      spin_->setValue(field->AsInteger());
    }
  }
  showing_ = false;
}

ComboBoxBinder::ComboBoxBinder(QComboBox* combo, RecordBuffer* buffer, const std::string& fieldName)
    : FieldBinder(combo, buffer, fieldName), combo_(combo) {
  // activated comes from the user only.
  connect(combo, &QComboBox::activated, this, [this](int index) {
    const RecordField* field = link_.Field();
    if (field == nullptr) return;
    bool written = false;
    if (field->Type() == FieldType::String) {
      const std::string text = combo_->itemText(index).toStdString();
      written = WriteField([&](RecordField& f) { f.SetAsString(text); });
    } else {
      // Non-string fields store the row, e.g. picking the third item writes 2.
      written = WriteField([index](RecordField& f) { f.SetAsInteger(index); });
    }
    if (!written) Show(link_.Field());
  });
  Bind(buffer, fieldName);
}

void ComboBoxBinder::Show(const RecordField* field) {
  QSignalBlocker block(combo_);
  if (field == nullptr || field->IsNull()) {
    combo_->setCurrentIndex(-1);
  } else if (field->Type() == FieldType::String) {
    // findText gives -1 for text that is not an item, so an unknown string shows no selection.
    combo_->setCurrentIndex(combo_->findText(QString::fromStdString(field->AsString())));
  } else {
    const int index = field->AsInteger();
    // An index outside the list, e.g. 5 with three items, shows no selection instead of failing.
    combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
  }
}

}  // namespace vl
