/*
 * Scripts the dialog service by queuing answers and logging requests. Each Answer call pushes a
 * tagged answer. Each dialog method records its request first and then takes the front answer
 * through Next, so even an unanswered request appears in Recorded. ScopedScriptedDialogs installs
 * one such service and restores the previous one when it ends.
 */
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace vl::test {

void ScriptedDialogService::AnswerMessage(ModalResult result, bool checkBoxChecked) {
  // Next checks this tag against the kind of request; open and save both use "file".
  Answer a;
  a.what = "message";
  a.message = {result, checkBoxChecked};
  answers_.push_back(a);
}
void ScriptedDialogService::AnswerInput(std::optional<std::string> text) {
  Answer a;
  a.what = "input";
  a.text = std::move(text);
  answers_.push_back(a);
}
void ScriptedDialogService::AnswerFile(FileDialogAnswer answer) {
  Answer a;
  a.what = "file";
  a.file = std::move(answer);
  answers_.push_back(a);
}
void ScriptedDialogService::AnswerFolder(std::optional<std::string> folder) {
  Answer a;
  a.what = "folder";
  a.text = std::move(folder);
  answers_.push_back(a);
}
void ScriptedDialogService::AnswerColor(std::optional<int> color) {
  Answer a;
  a.what = "color";
  a.color = color;
  answers_.push_back(a);
}
void ScriptedDialogService::AnswerFont(std::optional<FontChoice> font) {
  Answer a;
  a.what = "font";
  a.font = std::move(font);
  answers_.push_back(a);
}

// Returns the texts in the order the boxes were shown, including those that had no queued answer.
std::vector<std::string> ScriptedDialogService::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& r : recorded_)
    if (r.what == "message") texts.push_back(r.message.text);
  return texts;
}

std::optional<ScriptedDialogService::Answer> ScriptedDialogService::Next(const std::string& what,
                                                                         const std::string& description) {
  if (answers_.empty()) {
    ADD_FAILURE() << "Unexpected " << what << " dialog: " << description;
    return std::nullopt;
  }
  // The front answer is popped even when its kind does not match, so a mismatched answer is used
  // up and the next request takes the one after it.
  Answer a = answers_.front();
  answers_.pop_front();
  if (a.what != what) {
    ADD_FAILURE() << "Expected a " << a.what << " dialog but got a " << what << " dialog: " << description;
    return std::nullopt;
  }
  return a;
}

MessageAnswer ScriptedDialogService::MessageBox(const MessageRequest& request) {
  RecordedDialog r;
  r.what = "message";
  r.message = request;
  recorded_.push_back(r);
  auto a = Next("message", request.text);
  // A message box with no matching answer counts as Cancel with the check box clear.
  return a ? a->message : MessageAnswer{ModalResult::Cancel, false};
}

std::optional<std::string> ScriptedDialogService::InputBox(const std::string& caption, const std::string& prompt,
                                                           const std::string& value) {
  // The box's starting value is not recorded. With no matching answer the result is nothing, as
  // for a cancelled box.
  RecordedDialog r;
  r.what = "input";
  r.caption = caption;
  r.prompt = prompt;
  recorded_.push_back(r);
  auto a = Next("input", caption + ": " + prompt);
  return a ? a->text : std::nullopt;
}

FileDialogAnswer ScriptedDialogService::OpenFile(const FileDialogRequest& request) {
  RecordedDialog r;
  // Records the request as "open", while SaveFile records "save"; both take answers queued with
  // AnswerFile. With no matching answer the result is a default FileDialogAnswer.
  r.what = "open";
  r.caption = request.title;
  r.file = request;
  recorded_.push_back(r);
  auto a = Next("file", "open " + request.title);
  return a ? a->file : FileDialogAnswer{};
}

FileDialogAnswer ScriptedDialogService::SaveFile(const FileDialogRequest& request) {
  RecordedDialog r;
  r.what = "save";
  r.caption = request.title;
  r.file = request;
  recorded_.push_back(r);
  auto a = Next("file", "save " + request.title);
  return a ? a->file : FileDialogAnswer{};
}

std::optional<std::string> ScriptedDialogService::SelectFolder(const std::string& caption, const std::string& start) {
  // The starting folder is not recorded, only the caption.
  RecordedDialog r;
  r.what = "folder";
  r.caption = caption;
  recorded_.push_back(r);
  auto a = Next("folder", caption);
  return a ? a->text : std::nullopt;
}

std::optional<int> ScriptedDialogService::PickColor(int initial) {
  RecordedDialog r;
  r.what = "color";
  recorded_.push_back(r);
  auto a = Next("color", "colour picker");
  return a ? a->color : std::nullopt;
}

std::optional<FontChoice> ScriptedDialogService::PickFont(const FontChoice& initial) {
  RecordedDialog r;
  r.what = "font";
  // Records the picker's starting font; the answer, not this font, is what gets returned.
  r.font = initial;
  recorded_.push_back(r);
  auto a = Next("font", "font picker");
  return a ? a->font : std::nullopt;
}

ScopedScriptedDialogs::ScopedScriptedDialogs() {
  // The raw pointer is kept before ownership moves to InstallDialogService, whose return is the
  // service it replaced.
  auto service = std::make_unique<ScriptedDialogService>();
  service_ = service.get();
  previous_ = InstallDialogService(std::move(service));
}

// Puts the replaced service back; service_ must not be used after this.
ScopedScriptedDialogs::~ScopedScriptedDialogs() { InstallDialogService(std::move(previous_)); }

}  // namespace vl::test
