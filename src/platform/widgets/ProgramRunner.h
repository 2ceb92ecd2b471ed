#pragma once
// Starts a program and waits for it to end, as the editor does for a preview or a published show.
// The program gets an argument list (no shell, no quoting, no length limit). While it runs, the
// calling thread serves its event loop inside a ModalScope: windows repaint and timers run, but
// every key, mouse and close event to the program's own windows is dropped, so no command starts
// while the started program has the screen.

#include <functional>
#include <string>
#include <vector>

namespace vl {

class ProgramRunner {
 public:
  // The message shown when the program cannot be started and no OnFail is set.
  static constexpr const char* kFailedText = "Failed to run external program";

  std::string Program;
  std::vector<std::string> Arguments;
  // The working folder; empty: the current one.
  std::string Folder;
  // Runs when the program cannot be started; unset, the failure is shown through the dialog service.
  std::function<void()> OnFail;

  // Starts the program and returns when it has ended: true, with ExitCode set. False, after OnFail,
  // when it could not be started.
  bool Run();
  int ExitCode() const { return exitCode_; }
  // True while Run waits (on any runner).
  static bool Waiting();
  // The program is on its way out (the system asked it to stop): every program that a Run waits for
  // is ended now (asked to stop, then killed when it does not end within a few seconds), so its Run
  // returns, and while stopping is set no Run starts anything: it fails quietly without OnFail.
  static void SetStopping(bool stopping);

 private:
  int exitCode_ = -1;
};

}  // namespace vl
