/*
 * Forwards every progress call unchanged to the wrapped TksProgress, so publishing can report its
 * jobs and steps and poll Cancel through this reporter.
 */
#include "editor/project/ProgressReporter_VL.h"

#include "platform/widgets/kestroProgress.h"

namespace vl {

void ProgressReporter::StartMainJob(const std::string& name, int length) {
  progress_.StartMainJob(name, length);
}

void ProgressReporter::StartSubJob(const std::string& name, int length) {
  progress_.StartSubJob(name, length);
}

void ProgressReporter::Step() {
  progress_.Step();
}

bool ProgressReporter::Cancelled() const {
  return progress_.Cancelled();
}

void ProgressReporter::Finish() {
  progress_.Finish();
}

}  // namespace vl
