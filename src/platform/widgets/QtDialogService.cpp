/*
 * Implements the dialog service with Qt dialogs. Message boxes, input boxes and the folder, colour
 * and font pickers go through OnGuiThread, so they run on the GUI thread while a caller on another
 * thread blocks. File dialogs run directly in the caller. Button flags map through one table to Qt
 * standard buttons and back to modal results. Colours cross the interface as ints with red in the
 * low byte.
 */
#include "platform/widgets/QtDialogService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <exception>
#include <type_traits>

#include "platform/widgets/FontColorDialog.h"
#include "pool/ApplicationTitle.h"
#include "pool/ShownText.h"
#include "pool/kestroStrings.h"

namespace vl {
namespace {

// Runs a dialog on the GUI thread: widgets live there only. A call from another thread waits for the
// answer (the reporter may be called from a worker); exceptions travel back to the caller.
template <class F>
auto OnGuiThread(F f) -> std::invoke_result_t<F> {
  QCoreApplication* app = QCoreApplication::instance();
  // With no application, or when already on its thread, there is nothing to hand over, so f runs
  // directly.
  if (app == nullptr || QThread::currentThread() == app->thread()) return f();
  // The value is built inside the lambda on the GUI thread, so an optional holds it and the result
  // type needs no default constructor.
  std::optional<std::invoke_result_t<F>> result;
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      app,
      [&] {
        try {
          result.emplace(f());
        } catch (...) {
          error = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  // An exception thrown by f was caught on the GUI thread and is rethrown here in the caller's
  // thread; otherwise result has been set.
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}

// Message texts use "\r\n" line breaks; Qt lays out "\n". The names they quote may hold control
// characters, which are shown escaped.
QString BoxText(const std::string& text) {
  return ShownQString(text, ShownBreaks::Kept);
}

// A message box that tells a close by the window's title bar apart from Esc: Qt answers both with the
// escape button, while the system's callers treat a closed box as no answer.
class ClosableMessageBox : public QMessageBox {
 public:
  bool closedByTitleBar = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // This is checked before QMessageBox::closeEvent runs, and a close with no button clicked yet
    // is counted as a title-bar close.
    if (clickedButton() == nullptr) closedByTitleBar = true;
    QMessageBox::closeEvent(event);
  }
};

struct ButtonMap {
  MsgButton flag;
  QMessageBox::StandardButton standard;
  ModalResult result;
};

// Buttons are added to the box in this order. mbHelp maps to ModalResult::None, so a Help click
// answers None.
const ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, ModalResult::Yes},
    {mbNo, QMessageBox::No, ModalResult::No},
    {mbOK, QMessageBox::Ok, ModalResult::OK},
    {mbCancel, QMessageBox::Cancel, ModalResult::Cancel},
    {mbAbort, QMessageBox::Abort, ModalResult::Abort},
    {mbRetry, QMessageBox::Retry, ModalResult::Retry},
    {mbIgnore, QMessageBox::Ignore, ModalResult::Ignore},
    {mbNoToAll, QMessageBox::NoToAll, ModalResult::NoToAll},
    {mbYesToAll, QMessageBox::YesToAll, ModalResult::YesToAll},
    {mbHelp, QMessageBox::Help, ModalResult::None},
};

void SetUpKind(QMessageBox& box, MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      box.setIcon(QMessageBox::Warning);
      box.setWindowTitle("Warning");
      break;
    case MsgKind::Error:
      box.setIcon(QMessageBox::Critical);
      box.setWindowTitle("Error");
      break;
    case MsgKind::Information:
      box.setIcon(QMessageBox::Information);
      box.setWindowTitle("Information");
      break;
    case MsgKind::Confirmation:
      box.setIcon(QMessageBox::Question);
      box.setWindowTitle("Confirm");
      break;
    case MsgKind::Custom:
      box.setIcon(QMessageBox::NoIcon);
      box.setWindowTitle(ToDisplayQString(ApplicationTitle()));
      break;
  }
}

FileDialogAnswer RunFileDialog(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(nullptr, ToDisplayQString(request.title), ToDisplayQString(request.initialDir));
  const QString filters = ToQtNameFilter(request.filter);
  const QStringList names = filters.isEmpty() ? QStringList() : filters.split(";;");
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    // filterIndex is 1-based: with two filters, 2 selects the second, and 0 or 3 falls back to the
    // first.
    const bool inRange = request.filterIndex >= 1 && request.filterIndex <= names.size();
    dialog.selectNameFilter(names[inRange ? request.filterIndex - 1 : 0]);
  }
  if (!request.fileName.empty()) dialog.selectFile(ToDisplayQString(request.fileName));
  std::string suffix = request.defaultExt;
  // A leading dot is dropped, so ".txt" and "txt" both give the suffix "txt".
  if (!suffix.empty() && suffix[0] == '.') suffix.erase(0, 1);
  dialog.setDefaultSuffix(ToDisplayQString(suffix));
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is turned off unless the request's overwritePrompt asks for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }

  FileDialogAnswer answer;
  // A cancelled dialog returns accepted false, no files and the request's own filter index.
  answer.filterIndex = request.filterIndex;
  if (dialog.exec() != QDialog::Accepted) return answer;
  answer.accepted = true;
  for (const QString& file : dialog.selectedFiles()) answer.files.push_back(FromDisplayQString(file));
  const auto chosen = names.indexOf(dialog.selectedNameFilter());
  // The chosen filter goes back 1-based. indexOf gives -1 when no name filters were set, which
  // keeps the request's index.
  if (chosen >= 0) answer.filterIndex = static_cast<int>(chosen) + 1;
  return answer;
}

}  // namespace

QString ToQtNameFilter(const std::string& filter) {
  QStringList entries;
  std::size_t pos = 0;
  while (pos < filter.size()) {
    // Fields alternate between description and masks. After each read, pos steps over one
    // character while text remains.
    const std::string description = ReadToken('|', pos, filter);
    if (pos < filter.size()) ++pos;
    const std::string masks = ReadToken('|', pos, filter);
    if (pos < filter.size()) ++pos;
    // Empty masks become "*", and each ';' between masks becomes a blank, so
    // "Text|*.txt;*.log|All|" gives "Text (*.txt *.log);;All (*)".
    const QString qtMasks =
        masks.empty() ? QStringLiteral("*") : ToDisplayQString(ReplaceAll(masks, ";", " "));
    entries << ToDisplayQString(description) + " (" + qtMasks + ")";
  }
  return entries.join(";;");
}

MessageAnswer QtDialogService::MessageBox(const MessageRequest& request) {
  return OnGuiThread([&] { return ShowMessageBox(request); });
}

MessageAnswer QtDialogService::ShowMessageBox(const MessageRequest& request) {
  ClosableMessageBox box;
  SetUpKind(box, request.kind);
  box.setTextFormat(Qt::PlainText);
  box.setText(BoxText(request.text));

  struct Shown {
    QAbstractButton* button;
    ModalResult result;
  };
  std::vector<Shown> shown;
  // With no button flags set, the box offers OK alone.
  const MsgButtons buttons = request.buttons != 0 ? request.buttons : mbOK;
  for (const ButtonMap& b : kButtons) {
    if ((buttons & b.flag) == 0) continue;
    QAbstractButton* button = box.addButton(b.standard);
    shown.push_back({button, b.result});
    // A default is set only when defaultButton equals this single flag.
    if (request.defaultButton == b.flag) box.setDefaultButton(static_cast<QPushButton*>(button));
  }
  if (buttons & mbAll) {
    // All has no Qt standard button, so it is added as a custom button in the accept role.
    QPushButton* button = box.addButton("&All", QMessageBox::AcceptRole);
    shown.push_back({button, ModalResult::All});
    if (request.defaultButton == mbAll) box.setDefaultButton(button);
  }
  // Esc answers Cancel where the box offers it (it must never drop what a No would drop), else No,
  // else the only button there is.
  if (buttons & mbCancel)
    box.setEscapeButton(box.button(QMessageBox::Cancel));
  else if (buttons & mbNo)
    box.setEscapeButton(box.button(QMessageBox::No));
  else if (shown.size() == 1)
    box.setEscapeButton(shown.front().button);

  QCheckBox* check = nullptr;
  if (request.checkBoxCaption) {
    check = new QCheckBox(ToDisplayQString(*request.checkBoxCaption));  // owned by the box
    box.setCheckBox(check);
  }

  box.exec();
  MessageAnswer answer;
  answer.checkBoxChecked = check != nullptr && check->isChecked();
  // A title-bar close answers Cancel whatever buttons were shown; the check box state is still
  // reported.
  if (box.closedByTitleBar) {
    answer.result = ModalResult::Cancel;
    return answer;
  }
  // The clicked button is looked up among the shown ones. With no match, answer.result stays as
  // MessageAnswer constructs it.
  for (const Shown& s : shown)
    if (s.button == box.clickedButton()) answer.result = s.result;
  return answer;
}

std::optional<std::string> QtDialogService::InputBox(const std::string& caption, const std::string& prompt,
                                                     const std::string& value) {
  return OnGuiThread([&]() -> std::optional<std::string> {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, ToDisplayQString(caption), ToDisplayQString(prompt),
                                               QLineEdit::Normal, ToDisplayQString(value), &ok);
    // ok is false when the user cancels, which gives no value rather than an empty string.
    if (!ok) return std::nullopt;
    return FromDisplayQString(text);
  });
}

FileDialogAnswer QtDialogService::OpenFile(const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

FileDialogAnswer QtDialogService::SaveFile(const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

std::optional<std::string> QtDialogService::SelectFolder(const std::string& caption,
                                                         const std::string& start) {
  return OnGuiThread([&]() -> std::optional<std::string> {
    const QString folder =
        QFileDialog::getExistingDirectory(nullptr, ToDisplayQString(caption), ToDisplayQString(start));
    if (folder.isEmpty()) return std::nullopt;
    return FromDisplayQString(folder);
  });
}

std::optional<int> QtDialogService::PickColor(int initial) {
  return OnGuiThread([&]() -> std::optional<int> {
    // initial packs red in the low byte, green in the next and blue in the third: 0x0000FF is pure
    // red, and 0xFF0000 is pure blue.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
  });
}

std::optional<FontChoice> QtDialogService::PickFont(const FontChoice& initial) {
  return OnGuiThread([&]() -> std::optional<FontChoice> {
    QFont start(ToDisplayQString(initial.family));
    // A point size of zero or less keeps QFont's default size.
    if (initial.pointSize > 0) start.setPointSize(initial.pointSize);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    start.setUnderline(initial.underline);
    start.setStrikeOut(initial.strikeOut);
    // Only a request that carries a colour gets the combined font and colour dialog. Its answer
    // returns the chosen colour packed the same way as in PickColor.
    if (initial.color) {
      const int bgr = *initial.color;
      FontColorDialog dialog(start, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
      if (dialog.exec() != QDialog::Accepted) return std::nullopt;
      const QFont chosen = dialog.CurrentFont();
      const QColor color = dialog.CurrentColor();
      FontChoice answer{FromDisplayQString(chosen.family()),
                        chosen.pointSize(),
                        chosen.bold(),
                        chosen.italic(),
                        chosen.underline(),
                        chosen.strikeOut()};
      answer.color = color.red() | (color.green() << 8) | (color.blue() << 16);
      return answer;
    }
    // Without a colour, the plain Qt font dialog is used, and the answer's colour field is not set
    // here.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start);
    if (!ok) return std::nullopt;
    return FontChoice{FromDisplayQString(chosen.family()),
                      chosen.pointSize(),
                      chosen.bold(),
                      chosen.italic(),
                      chosen.underline(),
                      chosen.strikeOut()};
  });
}

}  // namespace vl
