#include "platform/widgets/ProgramRunner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "platform/widgets/IdlePump.h"
#include "platform/widgets/UserInput.h"
#include "pool/DialogService.h"

namespace vl {
namespace {

int waitDepth = 0;
bool stopping = false;
// The programs that a Run waits for, innermost last.
std::vector<QProcess*> running;
// How long a program asked to stop may take before it is killed.
constexpr int kStopGraceMs = 5000;

// Counts the wait and lists its program for the time of a Run's waiting.
class Waiter {
 public:
  explicit Waiter(QProcess& process) : process_(process) {
    ++waitDepth;
    running.push_back(&process_);
  }
  ~Waiter() {
    running.erase(std::find(running.begin(), running.end(), &process_));
    --waitDepth;
  }
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;

 private:
  QProcess& process_;
};

void EndProgram(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (process.waitForFinished(kStopGraceMs)) return;
  process.kill();
  process.waitForFinished(-1);
}

// Drops the user's input to every window of this program while a started program runs.
class InputBlocker : public QObject {
 public:
  InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
  ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (IsUserInput(event->type())) return true;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::Drop:
        return true;
      case QEvent::Close:
        // A window closed now would end the program under the waiting call.
        event->ignore();
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

bool ProgramRunner::Waiting() {
  return waitDepth > 0;
}

void ProgramRunner::SetStopping(bool stop) {
  stopping = stop;
  if (!stop) return;
  for (auto it = running.rbegin(); it != running.rend(); ++it) EndProgram(**it);
}

bool ProgramRunner::Run() {
  exitCode_ = -1;
  if (stopping) return false;
  QProcess process;
  process.setProgram(QString::fromStdString(Program));
  QStringList args;
  for (const std::string& a : Arguments) args << QString::fromStdString(a);
  process.setArguments(args);
  if (!Folder.empty()) process.setWorkingDirectory(QString::fromStdString(Folder));
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setStandardInputFile(QProcess::nullDevice());

  // Starting takes no longer than the exec of the new process; only the run itself is waited for
  // with the event loop served.
  process.start();
  if (!process.waitForStarted(-1)) {
    if (OnFail) {
      OnFail();
    } else {
      MessageRequest request;
      request.kind = MsgKind::Error;
      request.text = kFailedText;
      Dialogs().MessageBox(request);
    }
    return false;
  }
  {
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, [&loop] { loop.quit(); });
    ModalScope modal;
    InputBlocker blocker;
    Waiter waiter(process);
    // Once stopping, the loops of this thread may have been told to end: the program is ended here
    // rather than waited for by a loop that no longer runs.
    while (process.state() != QProcess::NotRunning) {
      if (stopping)
        EndProgram(process);
      else
        loop.exec();
    }
  }
  exitCode_ = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return true;
}

}  // namespace vl
