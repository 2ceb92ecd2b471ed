#pragma once
// What the output wizard does with its values, free of widgets: publishes the project once per "Go",
// remembers what "Test Result" plays, and writes the settings the wizard keeps back into the project on
// "Close". The wizard asks its questions and shows its messages around these calls.

#include <functional>
#include <string>
#include <vector>

#include "editor/viewers/OutputRules_VL.h"
#include "publish/PublishSettings.h"

class TPrjDataSaved;
class TPrjVisitorOutput;
namespace vl {
class OutputProgress;
}

class TOutputRun {
 public:
  enum class TOutcome {
    // Everything was written.
    Done,
    // The user cancelled or the run aborted itself (it has said why).
    Stopped,
    // The run failed and has shown why; the output before stays the one "Test Result" plays.
    Failed
  };

  // What "Test Result" plays: the program with its arguments in the output folder, or for HTML pages
  // the first page.
  struct TTestResult {
    int Purpose = 0;
    std::string Program;
    std::vector<std::string> Arguments;
    std::string Folder;
    std::string StartPage;
  };

  // Publishes the project once (the progress is not owned and may be null). A run that ends without
  // failing decides whether there is something to test: a stopped run leaves nothing.
  TOutcome Publish(TPrjDataSaved& project, const TPublishSettings& settings, vl::OutputProgress* progress);

  // Writes the project settings the wizard keeps; a setting whose value did not change is left alone,
  // so only a real change marks the project modified (and the editor's edit of the project keeps an
  // undo step). True when a value was written.
  bool SaveToProject(TPrjDataSaved& project, const vl::output::TOutputValues& values) const;

  // Whether the last run that did not fail succeeded; what it made is then in TestResult.
  bool HasResult() const { return hasResult_; }
  const TTestResult& TestResult() const { return testResult_; }

  // Called with the visitor once it is set up, before it runs; may stay unset.
  std::function<void(TPrjVisitorOutput&)> OnSetUp;

 private:
  bool hasResult_ = false;
  TTestResult testResult_;
};
