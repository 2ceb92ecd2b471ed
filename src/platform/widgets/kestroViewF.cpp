/*
 * Builds a viewer form as a parentless window. Embed later moves it into the given widget, or into
 * a new tab page, inside the host's vertical layout. closeEvent only records that the form was
 * closed.
 */
#include "platform/widgets/kestroViewF.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TksViewForm::TksViewForm(QWidget* embedParent, QTabWidget* pages)
    : QWidget(nullptr),
      embedded_(embedParent != nullptr || pages != nullptr),
      embedParent_(embedParent),
      pages_(pages) {
  resize(250, 118);
}

void TksViewForm::Embed() {
  // A standalone form, or one that already has a parent, is left as it is, so repeated calls do
  // nothing.
  if (!embedded_ || parentWidget() != nullptr) return;
  QWidget* host = embedParent_;
  if (pages_ != nullptr) {
    tabSheet_ = new QWidget(pages_);
    const int index = pages_->addTab(tabSheet_, windowTitle());
    pages_->setCurrentIndex(index);
    host = tabSheet_;
  }
  if (host == nullptr) return;
  setParent(host, Qt::Widget);
  // A host whose layout is not a QVBoxLayout gives null here, and the form is then not added to
  // any layout.
  auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
  if (host->layout() == nullptr) {
    layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  if (layout != nullptr) layout->addWidget(this);
  show();
}

void TksViewForm::closeEvent(QCloseEvent* event) {
  Closed = true;
  QWidget::closeEvent(event);
}
