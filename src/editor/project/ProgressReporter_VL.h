#pragma once
// Publishing reports through its own interface (it must not reach the widgets); the editor shows
// that report in its progress dialog, whose Cancel button the run polls after every node. The
// preview run and the output wizard both publish through this adapter.

#include <string>

#include "publish/OutputProgress.h"

class TksProgress;

namespace vl {

class ProgressReporter : public OutputProgress {
 public:
  explicit ProgressReporter(TksProgress& progress) : progress_(progress) {}
  void StartMainJob(const std::string& name, int length) override;
  void StartSubJob(const std::string& name, int length) override;
  void Step() override;
  bool Cancelled() const override;
  void Finish() override;

 private:
  TksProgress& progress_;
};

}  // namespace vl
