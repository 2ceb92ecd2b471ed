/*
 * A single file-level counter backs the busy cursor. The first push sets the application's
 * wait-cursor override and the pop back to zero restores it. The global MakeBusy refuses a push
 * past kBusyCursorDepth. Two widget-tree helpers come with it.
 */
#include "platform/widgets/kestroBusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "pool/kestroError.h"

namespace vl {

namespace {
int depth = 0;
}

int BusyCursorDepth() {
  return depth;
}

void PushBusyCursor() {
  if (depth++ == 0) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  NudgeMouse();
}

bool PopBusyCursor() {
  // An unbalanced pop is ignored and reported as false, so depth never goes below zero.
  if (depth == 0) return false;
  if (--depth == 0) QApplication::restoreOverrideCursor();
  return true;
}

}  // namespace vl

void MakeBusy() {
  ksError().Require(vl::BusyCursorDepth() < vl::kBusyCursorDepth, "", "MakeBusy");
  vl::PushBusyCursor();
}

void MakeIdle() {
  vl::PopBusyCursor();
}

void NudgeMouse() {
  QCursor::setPos(QCursor::pos());
}

bool IsControlInside(const QWidget* control, const QWidget* container) {
  if (control == nullptr || container == nullptr) return false;
  return control == container || container->isAncestorOf(control);
}

void DisableControlTree(QWidget* control) {
  if (control == nullptr) return;
  control->setEnabled(false);
  // findChildren is recursive, and each descendant is disabled on its own, so re-enabling only the
  // control later leaves its children disabled.
  for (QWidget* child : control->findChildren<QWidget*>()) child->setEnabled(false);
}
