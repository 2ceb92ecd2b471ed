#pragma once
// A virtual X server (Xvfb) for the tests that run a program on a screen of its own, on a display
// number it chooses itself, with openbox managing its windows when asked; stopped at the end.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>

namespace vl::test {

class VirtualDisplay {
 public:
  explicit VirtualDisplay(int depth, bool managed = false, QSize size = QSize(640, 480)) {
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start(
        QStandardPaths::findExecutable("Xvfb"),
        {"-displayfd", "1", "-screen", "0",
         QString::number(size.width()) + "x" + QString::number(size.height()) + "x" + QString::number(depth),
         "-nolisten", "tcp"});
    // The server writes its display number once it accepts clients.
    while (server_.waitForReadyRead(20000) || server_.state() == QProcess::Running) {
      number_ += server_.readAllStandardOutput();
      if (number_.contains('\n') || server_.state() != QProcess::Running) break;
    }
    number_ = number_.trimmed();
    if (!managed || number_.isEmpty()) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", Name());
    manager_.setProcessEnvironment(environment);
    // openbox runs its start-up command once it manages the screen.
    manager_.start(QStandardPaths::findExecutable("openbox"), {"--sm-disable", "--startup", "echo managing"});
    while (!managing_ && manager_.waitForReadyRead(20000))
      managing_ = manager_.readAllStandardOutput().contains("managing");
  }
  ~VirtualDisplay() {
    for (QProcess* process : {&manager_, &server_}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(10000)) process->kill();
      process->waitForFinished(10000);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  QString Name() const { return number_.isEmpty() ? QString() : ":" + QString::fromLatin1(number_); }
  // Whether openbox manages the screen (asked for and started).
  bool Managed() const { return managing_; }

 private:
  QProcess server_;
  QProcess manager_;
  QByteArray number_;
  bool managing_ = false;
};

}  // namespace vl::test
