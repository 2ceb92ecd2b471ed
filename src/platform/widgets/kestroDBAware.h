#pragma once
// A track bar and a colour button bound to an integer field of a RecordBuffer. Both show the field
// whenever it changes and write into it only after the user moved or picked something.

#include <QSlider>
#include <QToolButton>
#include <string>

#include "pool/FieldLink.h"

class TksDBTrackBar : public QSlider {
 public:
  explicit TksDBTrackBar(QWidget* parent = nullptr);

  // The bar takes the field's MinValue..MaxValue as its range.
  void SetDataSource(vl::RecordBuffer* buffer) { link_.SetDataSource(buffer); }
  vl::RecordBuffer* DataSource() const { return link_.DataSource(); }
  void SetDataField(const std::string& name) { link_.SetFieldName(name); }
  const std::string& DataField() const { return link_.FieldName(); }
  bool ReadOnly() const { return link_.ReadOnly; }
  void SetReadOnly(bool value) { link_.ReadOnly = value; }
  vl::FieldLink& Link() { return link_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void PositionChanged();
  void CommitIfDifferent();

  vl::FieldLink link_;
  bool showing_ = false;
  // Whether the record was in edit state before the current drag began: only then does dragging
  // write at once; otherwise the value is written once, on release.
  bool editingBeforePress_ = false;
};

class TksDBColor : public QToolButton {
 public:
  explicit TksDBColor(QWidget* parent = nullptr);

  // Colours in the system's form 0x00BBGGRR.
  int Color() const { return color_; }
  // A colour set by the user (a pick): written into the field while the record is editing.
  void SetColor(int value);

  void SetDataSource(vl::RecordBuffer* buffer) { link_.SetDataSource(buffer); }
  vl::RecordBuffer* DataSource() const { return link_.DataSource(); }
  void SetDataField(const std::string& name) { link_.SetFieldName(name); }
  const std::string& DataField() const { return link_.FieldName(); }
  bool ReadOnly() const { return link_.ReadOnly; }
  void SetReadOnly(bool value) { link_.ReadOnly = value; }
  vl::FieldLink& Link() { return link_; }

 private:
  void ShowColor(int value);
  void Pick();

  vl::FieldLink link_;
  int color_ = 0;
};
