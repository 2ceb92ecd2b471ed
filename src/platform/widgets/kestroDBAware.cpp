/*
 * Each control keeps a FieldLink: OnDataChange copies the field into the control, OnUpdateData
 * copies the control's value back into the field, and user actions call Edit, Modified and
 * UpdateRecord, in that order, to push a value. The track bar guards its own display with
 * showing_. When a press began outside edit state, its write waits until release.
 */
#include "platform/widgets/kestroDBAware.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "pool/DialogService.h"

TksDBTrackBar::TksDBTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  link_.OnDataChange = [this] {
    // setRange and setValue emit valueChanged; showing_ keeps PositionChanged from writing the
    // shown value back.
    showing_ = true;
    if (vl::RecordField* field = link_.Field()) {
      setRange(field->MinValue, field->MaxValue);
      setValue(field->AsInteger());
    }
    showing_ = false;
  };
  link_.OnUpdateData = [this] {
    if (vl::RecordField* field = link_.Field()) field->SetAsInteger(value());
  };
  connect(this, &QSlider::valueChanged, this, [this] { PositionChanged(); });
}

void TksDBTrackBar::PositionChanged() {
  if (showing_ || !link_.Editing() || !link_.CanModify()) return;
  // A drag that began outside edit state writes nothing while the slider is held;
  // CommitIfDifferent writes once on release.
  if (isSliderDown() && !editingBeforePress_) return;
  link_.Modified();
  link_.UpdateRecord();
}

void TksDBTrackBar::CommitIfDifferent() {
  vl::RecordField* field = link_.Field();
  if (field == nullptr || !link_.CanModify()) return;
  // It writes only for a NULL or different field, so a key that did not move the bar writes
  // nothing.
  if (field->IsNull() || field->AsInteger() != value()) {
    link_.Edit();
    link_.Modified();
    link_.UpdateRecord();
  }
}

void TksDBTrackBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (link_.ReadOnly) {
      event->ignore();
      return;
    }
    // This is taken before this press's own Edit, so it tells whether editing was already under
    // way.
    editingBeforePress_ = link_.Editing();
    link_.Edit();
  }
  QSlider::mousePressEvent(event);
}

void TksDBTrackBar::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) {
    editingBeforePress_ = false;
    CommitIfDifferent();
  }
}

void TksDBTrackBar::keyPressEvent(QKeyEvent* event) {
  if (link_.ReadOnly) {
    event->ignore();
    return;
  }
  QSlider::keyPressEvent(event);
}

void TksDBTrackBar::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  CommitIfDifferent();
}

TksDBColor::TksDBColor(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);  // flat
  link_.OnDataChange = [this] {
    vl::RecordField* field = link_.Field();
    ShowColor(field != nullptr ? field->AsInteger() : 0);
  };
  link_.OnUpdateData = [this] {
    if (vl::RecordField* field = link_.Field()) field->SetAsInteger(color_);
  };
  connect(this, &QToolButton::clicked, this, [this] { Pick(); });
  ShowColor(0);
}

void TksDBColor::ShowColor(int value) {
  color_ = value;
  QPixmap swatch(24, 16);
  // The low byte is red, e.g. 0x0000FF fills the swatch pure red.
  swatch.fill(QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
  setIcon(QIcon(swatch));
  setIconSize(swatch.size());
}

void TksDBColor::SetColor(int value) {
  if (value == color_) return;
  ShowColor(value);
  if (link_.Editing() && link_.CanModify()) {
    link_.Modified();
    link_.UpdateRecord();
  }
}

void TksDBColor::Pick() {
  if (link_.ReadOnly) return;
  link_.Edit();
  if (std::optional<int> picked = vl::Dialogs().PickColor(color_)) SetColor(*picked);
}
