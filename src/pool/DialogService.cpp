#include "pool/DialogService.h"

#include <stdexcept>

namespace vl {
namespace {
std::unique_ptr<DialogService>& Installed() {
  static std::unique_ptr<DialogService> service;
  return service;
}
}  // namespace

DialogService& Dialogs() {
  auto& service = Installed();
  if (!service) throw std::logic_error("No dialog service is installed");
  return *service;
}

std::unique_ptr<DialogService> InstallDialogService(std::unique_ptr<DialogService> service) {
  auto previous = std::move(Installed());
  Installed() = std::move(service);
  return previous;
}

ModalResult ShowMessage(MsgKind kind, const std::string& text, MsgButtons buttons, unsigned defaultButton) {
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  return Dialogs().MessageBox(request).result;
}

}  // namespace vl
