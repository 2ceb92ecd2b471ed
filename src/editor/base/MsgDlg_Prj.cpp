/*
 * Shows the program's messages through the dialog service, each passed through EndSentence first.
 * Info and Confirm go through SilenceableMessageDlg when AllowDontShow is set, and through
 * ShowMessage otherwise. ConfirmNoToAll uses TConfirmForm and remembers a "No to all" answer in
 * noToAll_ until ResetNoToAll. One viewer is made on first use.
 */
#include "editor/base/MsgDlg_Prj.h"

#include <QLabel>

#include "editor/base/ConfirmF_Prj.h"
#include "editor/base/SilencedMessages.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/ShownText.h"
#include "pool/kestroStrings.h"
#include "pool/kestroUtils.h"

void TPrjMsgViewer::Info(const std::string& Msg, bool AllowDontShow) {
  const std::string text = ksUtils().EndSentence(Msg);
  if (AllowDontShow)
    vl::SilenceableMessageDlg(text, vl::MsgKind::Information, vl::mbOK, vl::ModalResult::OK);
  else
    vl::ShowMessage(vl::MsgKind::Information, text, vl::mbOK);
}

void TPrjMsgViewer::Error(const std::string& Msg) {
  vl::ShowMessage(vl::MsgKind::Error, ksUtils().EndSentence(Msg), vl::mbOK);
}

bool TPrjMsgViewer::Confirm(const std::string& Msg, bool AllowDontShow, bool ForgetOnNo) {
  (void)ForgetOnNo;
  const std::string text = ksUtils().EndSentence(Msg);
  if (!AllowDontShow)
    return vl::ShowMessage(vl::MsgKind::Confirmation, text, vl::mbYes | vl::mbNo) == vl::ModalResult::Yes;
  const bool yes = vl::SilenceableMessageDlg(text, vl::MsgKind::Confirmation, vl::mbYes | vl::mbNo,
                                             vl::ModalResult::Yes) == vl::ModalResult::Yes;
  // A silenced confirmation answers Yes, so a ticked No must not be remembered.
  if (!yes) vl::SetMessageSilenced(text, false);
  return yes;
}

bool TPrjMsgViewer::ConfirmNoToAll(const std::string& Msg, bool AllowDontShow) {
  VL_ASSERT(!AllowDontShow, "ConfirmNoToAll cannot be silenced");
  // After "No to all", the answer is No and no dialog is shown.
  if (noToAll_) return false;
  TConfirmForm form;
  // ShownBreaks::Kept keeps the message's line breaks in the label.
  form.MessageLabel->setText(vl::ShownQString(ksUtils().EndSentence(Msg), vl::ShownBreaks::Kept));
  const int result = form.exec();
  // noToAll_ was false on the way in, so it becomes true only on a "No to all" answer.
  noToAll_ = result == static_cast<int>(vl::ModalResult::NoToAll);
  // Esc or closing the window returns 0, which is not Yes, so it counts as a No that is not
  // remembered.
  return result == static_cast<int>(vl::ModalResult::Yes);
}

void TPrjMsgViewer::ErrorWithSystemMessage(const std::string& Msg, const std::exception& E) {
  // The exception's text is quoted as is, after the sentence-ended message.
  vl::ShowMessage(vl::MsgKind::Error,
                  ksUtils().EndSentence(Msg) + " (System message: \"" + std::string(E.what()) + "\")",
                  vl::mbOK);
}

TPrjMsgViewer& PrjMsgViewer() {
  static TPrjMsgViewer viewer;
  return viewer;
}
