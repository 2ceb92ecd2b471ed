/*
 * Builds the reporter's dialog and exception texts from a header, a message part and a place part
 * joined by CR LF blank lines, then shows them through the dialog service or raises them. Require
 * and Check share AskToContinue, which raises only on an explicit No. RaiseError, ProgError and
 * RuntimeError raise without a box, and Warning raises whatever the answer.
 */
#include "pool/kestroError.h"

#include "pool/ApplicationTitle.h"
#include "pool/DialogService.h"

namespace {

const char* const kCrLf = "\r\n";
const char* const kBlankLine = "\r\n\r\n";

}  // namespace

std::string TksError::GetHeader() {
  return vl::ApplicationTitle() + kBlankLine;
}

std::string TksError::FormatMessage(const std::string& Msg) {
  return Msg.empty() ? "" : "Message: " + Msg;
}

std::string TksError::FormatLocation(const std::string& Where) {
  return Where.empty() ? "" : "(It happened at " + Where + ")";
}

void TksError::BeforeReport() {}

std::string TksError::QualifiedName(const char* className, const std::string& Method) {
  // QualifiedName("TPrjData", "GetItemIndex") gives "TPrjData.GetItemIndex".
  if (className == nullptr || *className == '\0') return Method;
  return std::string(className) + "." + Method;
}

void TksError::NotImplemented(const std::string& Name, const std::string& Where) {
  Inform((Name.empty() ? Where : Name) + " is not implemented!", Where);
}

void TksError::Inform(const std::string& Msg, const std::string& Where) {
  // An empty message is itself reported as a failed precondition at "MyMsg"; if the user goes on,
  // the box shows only the line break and the location.
  Require(!Msg.empty(), "", "MyMsg");
  vl::ShowMessage(vl::MsgKind::Information, Msg + kCrLf + FormatLocation(Where), vl::mbOK);
}

namespace {

// The shared body of Require and Check: ask whether to go on, raise on No.
void AskToContinue(TksError& reporter, const std::string& violation, const std::string& Msg,
                   const std::string& Where, const std::string& ending) {
  reporter.BeforeReport();
  const std::string text = reporter.GetHeader() + violation + kBlankLine + reporter.FormatMessage(Msg) +
                           kBlankLine + reporter.FormatLocation(Where) + kBlankLine + "Continue?";
  // Only No raises; Yes or any other result returns, so the caller goes on past the failed
  // condition. ending tells the texts of the two callers apart.
  if (vl::ShowMessage(vl::MsgKind::Information, text, vl::mbYes | vl::mbNo) == vl::ModalResult::No)
    throw Exception("Terminating program in " + Where + ". Message was: " + Msg + ending);
}

}  // namespace

void TksError::Require(bool Condition, const std::string& Msg, const std::string& Where) {
  if (Condition) return;
  AskToContinue(*this, "Precondition violated. An unexpected condition has been found.", Msg, Where,
                " - precondition violation.");
}

void TksError::Check(bool Condition, const std::string& Msg, const std::string& Where) {
  if (Condition) return;
  AskToContinue(*this, "Check violated. An unexpected condition has been found.", Msg, Where,
                " - check violated.");
}

void TksError::ProgError(const std::string& Msg, const std::string& Where) {
  RaiseError<EProgError>(Msg, Where);
}

void TksError::RaiseError(ExceptionFactory raise, const std::string& Msg, const std::string& Where) {
  BeforeReport();
  const std::string text = GetHeader() + "Possible program error detected!" + kBlankLine +
                           FormatMessage(Msg) + kBlankLine + FormatLocation(Where);
  // The template passes ThrowException<E>, so the exception class is chosen at the call site.
  if (raise != nullptr) raise(text);
  // A factory that does not raise must not turn the report into a silent return.
  throw EProgError(text);
}

void TksError::RuntimeError(const std::string& Msg, const std::string& Where) {
  BeforeReport();
  throw ERuntimeError(GetHeader() + "Error during execution - invalid state found in runtime data!" +
                      kBlankLine + FormatMessage(Msg) + kBlankLine + FormatLocation(Where) + kBlankLine +
                      "Terminating program." + kCrLf);
}

void TksError::Warning(const std::string& Msg, const std::string& Where) {
  const std::string text = GetHeader() + "Warning!" + kBlankLine + FormatMessage(Msg) + kBlankLine +
                           FormatLocation(Where) + kBlankLine + "Continue?";
  // Yes abandons the action through EAbort; No ends in RuntimeError, and ReportReturned raises
  // should an override of RuntimeError return.
  if (vl::ShowMessage(vl::MsgKind::Warning, text, vl::mbYes | vl::mbNo) == vl::ModalResult::Yes)
    throw EAbort();
  RuntimeError(Msg, Where);
  ReportReturned();
}

void TksError::ReportReturned() {
  throw EProgError("A report operation of the error reporter returned");
}

TksError& ksError() {
  // The function-local static is created once, on the first call, even with concurrent callers,
  // and lives until the program ends.
  static TksError reporter;
  return reporter;
}
