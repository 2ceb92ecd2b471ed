/*
 * Wraps a message number in a Qt event of one type registered for the whole program, and posts it.
 */
#include "platform/widgets/PostedMessage.h"

#include <QCoreApplication>

namespace vl {

QEvent::Type PostedMessage::EventType() {
  // Registered once, on the first call.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

PostedMessage::PostedMessage(int message) : QEvent(EventType()), message_(message) {}

void PostMessage(QObject* target, int message) {
  QCoreApplication::postEvent(target, new PostedMessage(message));
}

}  // namespace vl
