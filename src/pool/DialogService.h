#pragma once
// One service through which every dialog the system shows to the user goes: message boxes, input
// boxes and the file, folder, colour and font pickers. The programs install the Qt implementation
// (platform/widgets/QtDialogService); tests install a scripted one that records each request and
// answers from a queue. Nothing here depends on Qt Widgets, so the model can ask questions too.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vl {

enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box, combined as a bit set.
enum MsgButton : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
};
using MsgButtons = unsigned;

// The answer of a modal dialog. The numbers are the platform's modal results, which some stored
// settings and callers compare against (No to all is 9).
enum class ModalResult : int {
  None = 0,
  OK = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  All = 8,
  NoToAll = 9,
  YesToAll = 10,
};

struct MessageRequest {
  MsgKind kind = MsgKind::Information;
  std::string text;
  MsgButtons buttons = mbOK;
  // The button that Enter presses; 0 lets the platform choose.
  unsigned defaultButton = 0;
  // When set, the box carries a check box with this caption ("Don't show this message again").
  std::optional<std::string> checkBoxCaption;
};

struct MessageAnswer {
  ModalResult result = ModalResult::None;
  bool checkBoxChecked = false;
};

struct FileDialogRequest {
  std::string title;
  std::string initialDir;
  std::string fileName;
  // Filter in the system's form: "Description|*.ext;*.ext2|Description2|*.x".
  std::string filter;
  int filterIndex = 1;  // 1-based, as stored by callers
  std::string defaultExt;
  bool allowMultiple = false;
  bool overwritePrompt = true;
};

struct FileDialogAnswer {
  bool accepted = false;
  std::vector<std::string> files;
  int filterIndex = 1;
};

// A font as the font picker shows and answers it.
struct FontChoice {
  std::string family;
  int pointSize = 0;  // 0 or less: the platform's default size (an answer may carry it too)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  // The text's colour (0x00BBGGRR): a picker asked with one offers it with the font and answers with
  // the colour chosen; asked without, it offers the font alone.
  std::optional<int> color = std::nullopt;
  friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual MessageAnswer MessageBox(const MessageRequest& request) = 0;
  // An input box: returns the entered text, or nothing when the user cancelled.
  virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& value) = 0;
  virtual FileDialogAnswer OpenFile(const FileDialogRequest& request) = 0;
  virtual FileDialogAnswer SaveFile(const FileDialogRequest& request) = 0;
  // A folder picker: the chosen folder, or nothing when the user cancelled.
  virtual std::optional<std::string> SelectFolder(const std::string& caption, const std::string& start) = 0;
  // A colour picker on colours in the system's form 0x00BBGGRR; nothing when cancelled.
  virtual std::optional<int> PickColor(int initial) = 0;
  // A font picker starting at `initial` (and its colour, when it has one): the chosen font, or nothing
  // when cancelled.
  virtual std::optional<FontChoice> PickFont(const FontChoice& initial) = 0;
};

// A service for programs with nobody to answer pickers (tools, fuzz targets): every input box and
// picker is cancelled; what to do with message boxes stays the program's own choice.
class NoPickerDialogService : public DialogService {
 public:
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  FileDialogAnswer OpenFile(const FileDialogRequest&) override { return {}; }
  FileDialogAnswer SaveFile(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> SelectFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<int> PickColor(int) override { return std::nullopt; }
  std::optional<FontChoice> PickFont(const FontChoice&) override { return std::nullopt; }
};

// A service for command-line tools: message boxes print their text on standard error behind `prefix`,
// line by line, with the control characters of the names they quote escaped; questions get their safe answer
// (No, else Cancel, else OK) and pickers are cancelled, since nobody is there to answer.
class TerminalDialogService : public NoPickerDialogService {
 public:
  explicit TerminalDialogService(std::string prefix = {}) : prefix_(std::move(prefix)) {}
  MessageAnswer MessageBox(const MessageRequest& request) override;

 private:
  std::string prefix_;
};

// The installed service. Raises std::logic_error when none is installed, so that a missing set-up
// fails loudly instead of silently answering on the user's behalf.
DialogService& Dialogs();
// Installs a service and returns the one it replaces (may be null).
std::unique_ptr<DialogService> InstallDialogService(std::unique_ptr<DialogService> service);

// Shorthand for a message box without a check box.
ModalResult ShowMessage(MsgKind kind, const std::string& text, MsgButtons buttons,
                        unsigned defaultButton = 0);

}  // namespace vl
