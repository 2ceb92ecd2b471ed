#pragma once
// The authoring program's messages to the user: information, errors and confirmations, each made
// to end a sentence first. Variants with AllowDontShow carry a check box with which the user
// silences the message for the future (see editor/SilencedMessages.h); a silenced information is
// not shown, a silenced confirmation counts as Yes.

#include <exception>
#include <string>

class TPrjMsgViewer {
 public:
  TPrjMsgViewer() = default;
  TPrjMsgViewer(const TPrjMsgViewer&) = delete;
  TPrjMsgViewer& operator=(const TPrjMsgViewer&) = delete;

  void Info(const std::string& Msg, bool AllowDontShow = false);
  void Error(const std::string& Msg);
  // True on Yes. With AllowDontShow, any answer other than Yes sets the message back to shown, so
  // only a Yes is ever remembered (ForgetOnNo is kept for callers; the rule always applies).
  bool Confirm(const std::string& Msg, bool AllowDontShow = false, bool ForgetOnNo = false);
  // Yes, No and "No to all" (TConfirmForm). After "No to all" every further call answers No without
  // asking until ResetNoToAll. AllowDontShow must be false (EAssertionFailed).
  bool ConfirmNoToAll(const std::string& Msg, bool AllowDontShow = false);
  // Msg + " (System message: \"" + the exception's message + "\")" in an error box.
  void ErrorWithSystemMessage(const std::string& Msg, const std::exception& E);

  // The remembered "No to all" answer; the editor clears it when a project is opened.
  bool NoToAll() const { return noToAll_; }
  void ResetNoToAll() { noToAll_ = false; }

 private:
  bool noToAll_ = false;
};

// The one message viewer, created on first use.
TPrjMsgViewer& PrjMsgViewer();
