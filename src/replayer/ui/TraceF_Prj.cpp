/*
 * Builds a frameless-margin list window whose Insert puts each line at the top and deletes lines
 * from the bottom while more than MaxLines remain.
 */
#include "replayer/ui/TraceF_Prj.h"

#include <QVBoxLayout>

TTraceForm::TTraceForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("TraceForm");
  setWindowTitle("TraceForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  layout->addWidget(ListBox);
  resize(400, 300);
}

void TTraceForm::Insert(const std::string& text) {
  // Row 0 keeps the newest line first; the text's bytes are read as UTF-8 up to its size.
  ListBox->insertItem(0, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  while (ListBox->count() > MaxLines) delete ListBox->takeItem(ListBox->count() - 1);
}
