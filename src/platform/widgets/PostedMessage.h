#pragma once
// Window messages a form posts to itself (the system's WM_USER + N) as Qt events: one registered
// event type carries the message number, and the receiving widget dispatches on it in event().

#include <QEvent>
#include <QObject>

namespace vl {

class PostedMessage : public QEvent {
 public:
  explicit PostedMessage(int message);
  // The message number relative to WM_USER (WM_USER + 11 is 11).
  int Message() const { return message_; }
  static QEvent::Type EventType();

 private:
  int message_;
};

// Queues message for target; it arrives through the event loop after the events already waiting.
void PostMessage(QObject* target, int message);

}  // namespace vl
