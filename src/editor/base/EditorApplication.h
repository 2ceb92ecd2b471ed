#pragma once
// The authoring program's application object. Every exception that leaves an event handler reaches
// notify, which shows it to the user and writes it to the job log, so a failed command ends that
// command and the program runs on. Only EAbort, the user's own abandoning of an action, stays silent.

#include <QApplication>
#include <exception>
#include <string>

// The text the user and the job log see for a caught exception; empty for EAbort.
std::string LoopExceptionText(const std::exception_ptr& error);

// Shows the exception in an error box and logs it; nothing for EAbort. Never raises: a failure
// while reporting is dropped, as there is nobody left to tell. Returns whether it reported.
bool ReportLoopException(const std::exception_ptr& error);

class TEditorApplication : public QApplication {
 public:
  TEditorApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
