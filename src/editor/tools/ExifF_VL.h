#pragma once
// The EXIF viewer: a picture file's IPTC fields, editable and written back into the file on OK, and
// its EXIF tags, maker's tags and summaries as read-only text, the tags' values readable or, switched,
// as stored. "Select IPTC Fields..." chooses the
// IPTC fields the file carries; "Save as XML in Clipboard" copies the metadata as XML; "Edit EXIF
// User Comment..." asks for a new comment, which OK writes into the file with the IPTC fields.
// Registered with the form factory as "TExifForm".

#include <functional>
#include <string>
#include <vector>

#include "editor/tools/ExifViewer_VL.h"
#include "platform/widgets/kestroEditPopup.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QWidget;
class TTagPickDlg;

class TExifForm : public TksEditPopup {
 public:
  explicit TExifForm(QWidget* parent = nullptr);
  ~TExifForm() override;

  // Shows the file's metadata; once per form.
  void LoadFile(const std::string& fileName);

  void OKButtonClick();
  void EditEXIFCommentActionExecute();
  void IPTCAsXMLActionExecute();
  void TagsActionExecute();

  // Shows the tag picker modally; true on OK. Tests answer it in place of a person.
  std::function<bool(TTagPickDlg&)> RunTagPicker;

  const TExifViewer& Viewer() const { return viewer_; }
  TExifViewer& Viewer() { return viewer_; }
  // The IPTC field edits, in entry order.
  const std::vector<QLineEdit*>& IptcEdits() const { return edits_; }

  QTabWidget* PageControl;
  QWidget* IPTCTabSheet;
  QWidget* ExifTabSheet;
  QLabel* NoIPTCPanel;
  QScrollArea* IPTCScrollBox;
  QPlainTextEdit* EXIFMemo;
  // Shows the EXIF tags' values as stored instead of readable.
  QCheckBox* RawValuesCheckBox;
  QLabel* DateTimeLabel;
  QAction* EditEXIFCommentAction;
  QAction* IPTCAsXMLAction;
  QAction* TagsAction;

 private:
  void ShowExifLines();
  void BuildIptcFields();
  void UpdateIptcPage();
  std::vector<std::pair<int, std::string>> EditedTexts() const;

  TExifViewer viewer_;
  std::vector<QLineEdit*> edits_;
};

// Adds TExifForm to the form factory.
void RegisterExifForm();
