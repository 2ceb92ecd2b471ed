/*
 * Holds the installed dialog service in a function-local static, lends it through Dialogs, swaps
 * it in InstallDialogService, and answers terminal message boxes unasked.
 */
#include "pool/DialogService.h"

#include <cstdio>
#include <stdexcept>

#include "pool/ShownText.h"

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
  // The old service is moved out first so the caller gets it back instead of it being destroyed;
  // installing null makes Dialogs throw.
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

MessageAnswer TerminalDialogService::MessageBox(const MessageRequest& request) {
  const std::string text = ShownText(request.text, ShownBreaks::Kept);
  std::fprintf(stderr, "%s%s\n", prefix_.c_str(), text.c_str());
  MessageAnswer answer;
  // The most cautious button offered wins: mbYes|mbNo gives No, mbOK|mbCancel gives Cancel,
  // anything else OK.
  if (request.buttons & mbNo)
    answer.result = ModalResult::No;
  else if (request.buttons & mbCancel)
    answer.result = ModalResult::Cancel;
  else
    answer.result = ModalResult::OK;
  return answer;
}

}  // namespace vl
