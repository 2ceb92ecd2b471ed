/*
 * Keeps the installed host and a count of live QuietReading objects in file-level variables.
 * LocatorHost hides the host while the count is above zero, so nested QuietReadings stack.
 */
#include "model/ModelHost.h"

#include "pool/DialogService.h"

namespace vl {
namespace {
ModelHost* installed = nullptr;
int quietReadings = 0;
}  // namespace

ModelHost* Host() {
  return installed;
}

ModelHost* LocatorHost() {
  return quietReadings > 0 ? nullptr : installed;
}

QuietReading::QuietReading() {
  ++quietReadings;
}

QuietReading::~QuietReading() {
  --quietReadings;
}

bool ModelHost::ConfirmNoToAll(const std::string& text) {
  if (noToAll_) return false;
  const ModalResult answer = ShowMessage(MsgKind::Confirmation, text, mbYes | mbNo | mbNoToAll, mbYes);
  // Once set, the flag makes every later call return before asking, so only ResetNoToAll clears
  // it.
  noToAll_ = answer == ModalResult::NoToAll;
  return answer == ModalResult::Yes;
}

ModelHost* InstallModelHost(ModelHost* host) {
  ModelHost* previous = installed;
  installed = host;
  return previous;
}

}  // namespace vl
