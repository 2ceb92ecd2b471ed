/*
 * Remembers, per message, whether the user ticked "don't show again". A message is keyed by
 * MessageIdentifier and stored as DontShow = 1 or 0 under DSADialogs\<identifier> in the user
 * store. SilenceableMessageDlg returns the default result for a silenced message; otherwise it
 * shows the dialog with a check box and stores the box's state. A message without letters or
 * digits cannot be identified, so it gets no box and is never silenced. Store errors read as not
 * silenced, and failed writes are dropped.
 */
#include "editor/base/SilencedMessages.h"

#include "pool/Exceptions.h"
#include "pool/UserStore.h"

namespace vl {
namespace {

constexpr size_t kMaxIdentifierLength = 150;
const char* const kStoreKey = "Software\\Vellumark";
const char* const kValueName = "DontShow";

std::string SectionOf(const std::string& identifier) {
  return "DSADialogs\\" + identifier;
}

// Maps a result to its button flag so it can be masked by the shown buttons; None gives 0.
unsigned ButtonOf(ModalResult result) {
  switch (result) {
    case ModalResult::OK:
      return mbOK;
    case ModalResult::Cancel:
      return mbCancel;
    case ModalResult::Abort:
      return mbAbort;
    case ModalResult::Retry:
      return mbRetry;
    case ModalResult::Ignore:
      return mbIgnore;
    case ModalResult::Yes:
      return mbYes;
    case ModalResult::No:
      return mbNo;
    case ModalResult::All:
      return mbAll;
    case ModalResult::NoToAll:
      return mbNoToAll;
    case ModalResult::YesToAll:
      return mbYesToAll;
    case ModalResult::None:
      return 0;
  }
  return 0;
}

}  // namespace

std::string MessageIdentifier(const std::string& text) {
  std::string id;
  for (char c : text) {
    // With the cap, two messages that share their first 150 kept characters share one stored
    // state.
    if (id.size() == kMaxIdentifierLength) break;
    // Only ASCII letters and digits are kept: "File 'a.png' missing." gives "Fileapngmissing".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) id += c;
  }
  return id;
}

bool IsMessageSilenced(const std::string& text) {
  const std::string id = MessageIdentifier(text);
  if (id.empty()) return false;
  try {
    return UserStore(kStoreKey).ReadInteger(SectionOf(id), kValueName, 0) != 0;
  } catch (const std::exception&) {
    return false;
  }
}

void SetMessageSilenced(const std::string& text, bool silenced) {
  const std::string id = MessageIdentifier(text);
  if (id.empty()) return;
  try {
    UserStore(kStoreKey).WriteInteger(SectionOf(id), kValueName, silenced ? 1 : 0);
  } catch (const std::exception&) {
    // The user is asked again next time; nothing else depends on the stored state.
  }
}

ModalResult SilenceableMessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons,
                                  ModalResult defaultResult) {
  const bool identified = !MessageIdentifier(text).empty();
  if (identified && IsMessageSilenced(text)) return defaultResult;
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = buttons;
  // Masking with buttons drops a default that is not among the shown buttons, leaving 0.
  request.defaultButton = ButtonOf(defaultResult) & buttons;
  if (identified) request.checkBoxCaption = kDontShowCaption;
  const MessageAnswer answer = Dialogs().MessageBox(request);
  // An unticked box writes 0, which clears any earlier record for this identifier.
  if (identified) SetMessageSilenced(text, answer.checkBoxChecked);
  return answer.result;
}

}  // namespace vl
