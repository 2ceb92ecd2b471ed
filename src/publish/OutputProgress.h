#pragma once
// The progress a publishing run reports: a main job of one step per node and a sub job per node.
// Publishing must not reach the widgets, so the editor adapts its progress dialog to this interface
// and the command-line tool prints to the terminal. Cancelled is polled after every node.

#include <string>

namespace vl {

class OutputProgress {
 public:
  virtual ~OutputProgress() = default;
  virtual void StartMainJob(const std::string& name, int length) = 0;
  virtual void StartSubJob(const std::string& name, int length) = 0;
  // One unit of work of the current job.
  virtual void Step() = 0;
  virtual bool Cancelled() const = 0;
  // Ends the run; called on success, failure and cancel alike.
  virtual void Finish() = 0;
};

}  // namespace vl
