#pragma once
// Ends a program in order when the system asks it to stop: SIGTERM (`timeout`, `kill`, a shutdown),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal or the session went away). A program killed
// by the default action runs no destructor, so its audio device and temporary folders would stay.
//
// The signal handler only writes the signal's number into a pipe; a notifier on the thread that made
// this object reads it there and calls the program's handler, which may close windows and leave the
// event loop like any other event. Only the first stop signal is answered so: from then on any of
// them takes its default action, so a program that is blocked, or hangs on its way out, still ends on
// the second one.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace vl {

class QuitOnSignals : public QObject {
 public:
  // onSignal: runs on this thread with the signal's number. One object at a time in a process.
  explicit QuitOnSignals(std::function<void(int)> onSignal, QObject* parent = nullptr);
  // Puts back the handlers that were there before.
  ~QuitOnSignals() override;
  // Whether a stop signal has come since the object was installed, read on any thread at any time:
  // long work that keeps the event loop waiting (reading a large project) stops at its next step
  // once it is set, and the loop then hands the request to the handler.
  static bool StopRequested();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  void Drain();

  std::function<void(int)> onSignal_;
  int readFd_ = -1;
  int writeFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vl
