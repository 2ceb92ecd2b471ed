#include "editor/base/EditorApplication.h"

#include "editor/base/JobLog_Prj.h"
#include "editor/base/MsgDlg_Prj.h"
#include "pool/Exceptions.h"

std::string LoopExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return {};
  } catch (const std::exception& e) {
    const std::string text = e.what();
    return text.empty() ? std::string("An error without a message occurred") : text;
  } catch (...) {
    return "An unknown error occurred";
  }
}

namespace {

// Whether the error is a file's fault (one that could not be opened, read or written), which the user
// is told about, rather than the program's.
bool IsFileFault(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EStreamError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ReportLoopException(const std::exception_ptr& error) {
  const std::string text = LoopExceptionText(error);
  if (text.empty()) return false;
  // The log line first: should the box fail, the trace still has it. Written at every log level, as
  // such a report is what the log is kept for.
  try {
    PrjJobLog().LogAction((IsFileFault(error) ? "File refused: " : "Unhandled exception: ") + text, 0);
  } catch (...) {
  }
  try {
    PrjMsgViewer().Error(text);
  } catch (...) {
  }
  return true;
}

TEditorApplication::TEditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TEditorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportLoopException(std::current_exception());
    return false;
  }
}
