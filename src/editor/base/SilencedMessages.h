#pragma once
// Message boxes that the user can silence for the future with a check box "Don't show this message
// again". Whether a message is silenced is kept per user (vl::UserStore, key "Software\Vellumark",
// section "DSADialogs\" + the message's identifier, value "DontShow": 1 silenced, 0 shown), so the
// choice lasts across runs.

#include <string>

#include "pool/DialogService.h"

namespace vl {

inline constexpr const char* kDontShowCaption = "&Don't show this message again";

// The identifier under which a message's state is kept: its ASCII letters and digits only (blanks
// and punctuation dropped), at most the first 150 of them. Messages that differ only in punctuation
// or blanks share one state.
std::string MessageIdentifier(const std::string& text);

// True when the user silenced the message. A value that cannot be read counts as not silenced.
bool IsMessageSilenced(const std::string& text);
// Stores the message's state; a state that cannot be written is ignored.
void SetMessageSilenced(const std::string& text, bool silenced);

// Shows Text with the check box, unless the message is silenced: then nothing is shown and
// DefaultResult comes back at once. Otherwise the check box's state is stored and the answer
// returned. A text without letters or digits has no identifier: its box is shown without the check
// box and nothing is stored.
ModalResult SilenceableMessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons,
                                  ModalResult defaultResult);

}  // namespace vl
