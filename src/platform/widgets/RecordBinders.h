#pragma once
// Binders between plain Qt controls and the fields of a RecordBuffer, one per control kind. A
// binder is a child of its control (it goes with it) and shows its field whenever it changes. It
// writes into the field only from the user's own actions (clicks, typing, picks), never while
// showing a value, so filling a record cannot mark it changed. A NULL field shows as a partly
// checked box, an empty edit or spin box, or a combo box without a selection.

#include <QObject>
#include <string>

#include "pool/FieldLink.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vl {

class FieldBinder : public QObject {
 public:
  FieldBinder(QWidget* control, RecordBuffer* buffer, const std::string& fieldName);
  FieldLink& Link() { return link_; }

 protected:
  // Puts the record into edit state and runs Write on the field; false when the link cannot modify.
  bool WriteField(const std::function<void(RecordField&)>& write);
  // Shows the current field value (null without a field).
  virtual void Show(const RecordField* field) = 0;
  void Bind(RecordBuffer* buffer, const std::string& fieldName);

  FieldLink link_;
};

// Boolean field.
class CheckBoxBinder : public FieldBinder {
 public:
  // Inverted, the box shows the field's opposite ("Visible in menu" over HideInMenu).
  CheckBoxBinder(QCheckBox* box, RecordBuffer* buffer, const std::string& fieldName, bool inverted = false);

 protected:
  void Show(const RecordField* field) override;

 private:
  QCheckBox* box_;
  bool inverted_;
};

// Any field as text; numbers are checked when editing ends and a bad one shows the field again.
class LineEditBinder : public FieldBinder {
 public:
  LineEditBinder(QLineEdit* edit, RecordBuffer* buffer, const std::string& fieldName);

 protected:
  void Show(const RecordField* field) override;

 private:
  QLineEdit* edit_;
  bool typed_ = false;
};

// Integer field.
class SpinBoxBinder : public FieldBinder {
 public:
  SpinBoxBinder(QSpinBox* spin, RecordBuffer* buffer, const std::string& fieldName);

 protected:
  void Show(const RecordField* field) override;

 private:
  QSpinBox* spin_;
  bool showing_ = false;
};

// An integer field holds the item index; a string field holds the item text.
class ComboBoxBinder : public FieldBinder {
 public:
  ComboBoxBinder(QComboBox* combo, RecordBuffer* buffer, const std::string& fieldName);

 protected:
  void Show(const RecordField* field) override;

 private:
  QComboBox* combo_;
};

}  // namespace vl
