#pragma once
// A model host that records the change notices and the missing-file questions of the model, and
// answers the questions from a table (missing name -> replacement). Installed for its lifetime.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/ModelHost.h"

class TPrjData;

namespace vl::test {

class RecordingModelHost : public vl::ModelHost {
 public:
  RecordingModelHost() : previous_(vl::InstallModelHost(this)) {}
  ~RecordingModelHost() override { vl::InstallModelHost(previous_); }
  RecordingModelHost(const RecordingModelHost&) = delete;
  RecordingModelHost& operator=(const RecordingModelHost&) = delete;

  void ProjectChanged(const TPrjData*) override { ++changed; }
  void ProjectNotModified(const TPrjData*) override { ++notModified; }
  bool LocateMissingFile(std::string& fileName, const TPrjData*, const std::string& description) override {
    asked.emplace_back(fileName, description);
    const auto found = replacements.find(fileName);
    if (found == replacements.end()) return false;
    fileName = found->second;
    return true;
  }

  int changed = 0;
  int notModified = 0;
  // (file name, description) of every question, in order.
  std::vector<std::pair<std::string, std::string>> asked;
  std::map<std::string, std::string> replacements;

 private:
  vl::ModelHost* previous_;
};

}  // namespace vl::test
