/*
 * Builds the status bar's four fixed-width panels and sets their texts. Each setter first clears
 * any temporary message the bar shows in place of its normal panels, so the new text is visible at
 * once.
 */
#include "editor/base/StatusBar_Prj.h"

#include <QLabel>

#include "pool/ShownText.h"

TVLStatusBar::TVLStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  HintPanel = new QLabel(this);
  HintPanel->setObjectName("HintPanel");
  HintPanel->setFixedWidth(300);
  // Plain-text format shows a hint containing markup characters literally, never as rich text.
  HintPanel->setTextFormat(Qt::PlainText);
  ProgressPanel = new QWidget(this);
  ProgressPanel->setObjectName("ProgressPanel");
  ProgressPanel->setFixedWidth(100);
  InfoPanel = new QLabel(this);
  InfoPanel->setObjectName("InfoPanel");
  InfoPanel->setFixedWidth(300);
  InfoPanel->setTextFormat(Qt::PlainText);
  ModifiedPanel = new QLabel(this);
  ModifiedPanel->setObjectName("ModifiedPanel");
  ModifiedPanel->setMinimumWidth(22);
  ModifiedPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  addWidget(HintPanel);
  addWidget(ProgressPanel);
  addWidget(InfoPanel);
  // As a permanent widget the modified mark sits at the right edge and stays visible even while a
  // temporary message covers the other panels.
  addPermanentWidget(ModifiedPanel);
}

void TVLStatusBar::SetHintText(const std::string& text) {
  clearMessage();
  HintPanel->setText(vl::ShownQString(text));
}

void TVLStatusBar::SetInfoText(const std::string& text) {
  clearMessage();
  InfoPanel->setText(vl::ShownQString(text));
}

void TVLStatusBar::SetModified(bool flag) {
  clearMessage();
  ModifiedPanel->setText(flag ? "Modified" : "");
}
