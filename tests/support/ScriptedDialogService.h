#pragma once
// A dialog service for tests: it records every request and answers from a queue that the test
// fills beforehand. A request with no queued answer fails the test (the code under test asked the
// user something the test did not expect) and is answered with Cancel / nothing.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "pool/DialogService.h"

namespace vl::test {

struct RecordedDialog {
  std::string what;  // "message", "input", "open", "save", "folder", "color", "font"
  MessageRequest message;
  std::string caption;  // input box caption / folder caption / file dialog title
  std::string prompt;   // input box prompt
  FileDialogRequest file;
  FontChoice font;  // the font picker's starting font
};

class ScriptedDialogService : public DialogService {
 public:
  // Queue answers in the order the boxes will be shown.
  void AnswerMessage(ModalResult result, bool checkBoxChecked = false);
  void AnswerInput(std::optional<std::string> text);
  void AnswerFile(FileDialogAnswer answer);
  void AnswerFolder(std::optional<std::string> folder);
  void AnswerColor(std::optional<int> color);
  void AnswerFont(std::optional<FontChoice> font);

  const std::vector<RecordedDialog>& Recorded() const { return recorded_; }
  // The texts of all message boxes shown so far.
  std::vector<std::string> MessageTexts() const;
  // Answers that were queued but never used (a test can assert this is 0 at its end).
  size_t PendingAnswers() const { return answers_.size(); }

  MessageAnswer MessageBox(const MessageRequest& request) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& value) override;
  FileDialogAnswer OpenFile(const FileDialogRequest& request) override;
  FileDialogAnswer SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> SelectFolder(const std::string& caption, const std::string& start) override;
  std::optional<int> PickColor(int initial) override;
  std::optional<FontChoice> PickFont(const FontChoice& initial) override;

 private:
  struct Answer {
    std::string what;
    MessageAnswer message;
    std::optional<std::string> text;
    FileDialogAnswer file;
    std::optional<int> color;
    std::optional<FontChoice> font;
  };
  std::optional<Answer> Next(const std::string& what, const std::string& description);

  std::deque<Answer> answers_;
  std::vector<RecordedDialog> recorded_;
};

// Installs a fresh scripted service for the lifetime of the object and restores the previous one.
class ScopedScriptedDialogs {
 public:
  ScopedScriptedDialogs();
  ~ScopedScriptedDialogs();
  ScriptedDialogService& operator*() { return *service_; }
  ScriptedDialogService* operator->() { return service_; }

 private:
  ScriptedDialogService* service_;
  std::unique_ptr<DialogService> previous_;
};

}  // namespace vl::test
