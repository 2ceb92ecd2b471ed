#pragma once
// A publishing progress whose user cancels at once, before the first node is done.

#include <string>

#include "publish/OutputProgress.h"

namespace vl::test {

class CancelledProgress : public vl::OutputProgress {
 public:
  void StartMainJob(const std::string&, int) override {}
  void StartSubJob(const std::string&, int) override {}
  void Step() override {}
  bool Cancelled() const override { return true; }
  void Finish() override {}
};

}  // namespace vl::test
