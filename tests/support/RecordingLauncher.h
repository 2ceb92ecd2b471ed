#pragma once
// A desktop launcher for tests: it records what the desktop is asked to open and starts nothing.

#include <string>
#include <vector>

#include "pool/ShellLauncher.h"

namespace vl::test {

class RecordingLauncher : public vl::ShellLauncher {
 public:
  explicit RecordingLauncher(std::vector<std::string>& opened) : opened_(opened) {}
  bool StartProgram(const std::string&, const std::vector<std::string>&, const std::string&) override {
    return false;
  }
  bool OpenDocument(const std::string& target) override {
    opened_.push_back(target);
    return true;
  }

 private:
  std::vector<std::string>& opened_;
};

}  // namespace vl::test
