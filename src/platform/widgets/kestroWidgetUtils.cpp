/*
 * Free helpers over the widget parent tree. A null widget makes each of them return early: null,
 * Rejected, or nothing.
 */
#include "platform/widgets/kestroWidgetUtils.h"

#include <QDialog>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <cstring>

#include "pool/kestroStrings.h"
#include "pool/kestroUtils.h"

QWidget* FindParentOfClass(QWidget* Control, const char* className) {
  if (Control == nullptr || className == nullptr) return nullptr;
  for (QWidget* parent = Control->parentWidget(); parent != nullptr; parent = parent->parentWidget())
    if (std::strcmp(parent->metaObject()->className(), className) == 0) return parent;
  return nullptr;
}

void FocusOnPage(QWidget* Control) {
  if (Control == nullptr) return;
  // A tab widget keeps its pages in an inner stacked widget: page -> stack -> tab widget.
  for (QWidget* page = Control; page != nullptr; page = page->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs != nullptr && tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
  }
  Control->setFocus();
}

void SetEnabledVisible(QWidget* Control, bool Value) {
  if (Control == nullptr) return;
  Control->setEnabled(Value);
  Control->setVisible(Value);
}

void EnableChildren(QWidget* Container, bool Value) {
  if (Container == nullptr) return;
  for (QWidget* child : Container->findChildren<QWidget*>()) child->setEnabled(Value);
}

int ShowModalAndFree(std::unique_ptr<QDialog> Form, const std::string& Caption) {
  if (!Form) return QDialog::Rejected;
  if (!Caption.empty()) Form->setWindowTitle(vl::ToDisplayQString(Caption));
  // The unique_ptr frees the dialog when this returns or when exec throws.
  return Form->exec();
}

QWidget* FindControlAt(vl::Point Point, QWidget* Control) {
  if (Control == nullptr) return nullptr;
  const QObjectList& children = Control->children();
  // Later children lie above earlier ones, so searching from the last one finds the topmost widget
  // first.
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* child = qobject_cast<QWidget*>(*it);
    if (child == nullptr || child->isWindow()) continue;
    if (QWidget* found = FindControlAt(Point, child)) return found;
  }
  // geometry is in the parent's coordinates, while Point stays the same at every level.
  const QRect g = Control->geometry();
  return ksUtils().PointInRect(Point, vl::Rect::FromSize(g.x(), g.y(), g.width(), g.height())) ? Control
                                                                                               : nullptr;
}
