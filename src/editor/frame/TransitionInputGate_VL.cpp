/*
 * Filters user input while a transition plays. Pump installs the gate as an application-wide event
 * filter, processes the pending events once, and removes the filter again on both normal exit and
 * exception. Escape calls the abort callback and is consumed. Other input passes when controls is
 * Act; otherwise it is blocked for every widget except the view.
 */
#include "editor/frame/TransitionInputGate_VL.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/widgets/UserInput.h"

TransitionInputGate::TransitionInputGate(QWidget* view, std::function<void()> abort, Controls controls)
    : view_(view), abort_(std::move(abort)), controls_(controls) {}

void TransitionInputGate::Pump() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there are no events to process, so no filter is installed.
  if (!app) return;
  app->installEventFilter(this);
  try {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } catch (...) {
    app->removeEventFilter(this);
    throw;
  }
  app->removeEventFilter(this);
}

bool TransitionInputGate::eventFilter(QObject* watched, QEvent* event) {
  if (!vl::IsUserInput(event->type())) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (abort_) abort_();
    return true;
  }
  // With Act, every input except Escape reaches its receiver unchanged.
  if (controls_ == Controls::Act) return false;
  // Window objects pass their input on to their widgets, where it is judged.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return event->type() == QEvent::Shortcut;
  return widget != view_;
}
