#pragma once
// The real dialog service: Qt message boxes, input boxes and file, folder, colour and font pickers. Every
// dialog runs on the GUI thread; a call from another thread waits there for the answer.

#include <QString>
#include <string>

#include "pool/DialogService.h"

namespace vl {

class QtDialogService : public DialogService {
 public:
  // Message boxes: caption and icon by kind ("Warning", "Error", "Information", "Confirm"; a custom
  // box has no icon and the application's title as caption), the buttons asked for, centred on the
  // screen. Esc answers No when No is among the buttons, else Cancel (or the only button).
  MessageAnswer MessageBox(const MessageRequest& request) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& value) override;
  FileDialogAnswer OpenFile(const FileDialogRequest& request) override;
  FileDialogAnswer SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> SelectFolder(const std::string& caption, const std::string& start) override;
  std::optional<int> PickColor(int initial) override;
  std::optional<FontChoice> PickFont(const FontChoice& initial) override;

 private:
  MessageAnswer ShowMessageBox(const MessageRequest& request);
};

// The system's filter form "Desc|*.a;*.b|Desc2|*.c" as Qt name filters "Desc (*.a *.b);;Desc2 (*.c)".
// Qt reads the masks from the last parentheses, so a description that shows its own masks still works.
QString ToQtNameFilter(const std::string& filter);

}  // namespace vl
