#pragma once
// A session bus for tests: records every call and answers it from a script, so a desktop backend
// can be driven without a desktop.

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopBus.h"

namespace vl::test {

struct BusCall {
  std::string Method;      // "service path interface.name"
  std::string Parameters;  // as GLib prints them, types shown where they are not the default
  std::string Text;        // the first parameter when it is a string
};

struct BusLog {
  std::vector<BusCall> Calls;
  // The reply to a method (its name), in GLib's text form; "!" raises the bus's failure.
  std::function<std::string(const std::string& name)> Answer;
};

class RecordingBus : public IDesktopBus {
 public:
  explicit RecordingBus(BusLog& log) : log_(log) {}
  VariantPtr Call(const BusMethod& method, GVariant* parameters) override;

 private:
  BusLog& log_;
};

}  // namespace vl::test
