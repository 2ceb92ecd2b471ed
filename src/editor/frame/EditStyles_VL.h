#pragma once
// The element styles editor: a thin widget over TStylesEditor. Hosts place it (or its
// EditStylesPanel) in a panel of their own, call SetStyles, and decide themselves whether the edits
// to the set last.

#include <QWidget>

#include "editor/frame/StylesEditor_VL.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class TEditStylesForm : public QWidget {
 public:
  explicit TEditStylesForm(QWidget* parent = nullptr);

  // Not owned. Selects Headline and shows it.
  void SetStyles(TElementStyles* styles);
  TStylesEditor& Editor() { return editor_; }

  void ElementTypeComboBoxChange();
  void ShowStyle();
  void SetFontButtonClick();
  void WipeComboBoxChange();
  void RevertButtonClick();

  QGroupBox* EditStylesPanel;
  QComboBox* ElementTypeComboBox;
  QGroupBox* ElementGroupBox;
  QPushButton* SetFontButton;
  QComboBox* WipeComboBox;
  QCheckBox* InheritsCheckBox;
  QPushButton* RevertButton;

 private:
  TStylesEditor editor_;
  bool showing_ = false;
};
