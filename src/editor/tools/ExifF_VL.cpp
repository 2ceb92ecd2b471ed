/*
 * Lays out a form over one TExifViewer. The IPTC tab holds a row of label and edit per field, or a
 * notice when the file has none, and the EXIF tab holds read-only text built by the viewer.
 * LoadFile gives the file to the viewer once and fills both tabs from it. Typed texts and a new
 * comment stay in the edits and the viewer until OK commits them through the viewer; the form
 * closes only if that succeeds. The tag picker runs through RunTagPicker, and its choice goes to
 * the viewer before the IPTC rows are rebuilt.
 */
#include "editor/tools/ExifF_VL.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

#include "editor/base/FormFactory_Prj.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/tools/ExifTagPickDlg_VL.h"
#include "pool/DialogService.h"
#include "pool/kestroStrings.h"

namespace {

// IPTC keeps its limits in bytes of the block's encoding, which a character count cannot express.
class ByteLimitValidator : public QValidator {
 public:
  ByteLimitValidator(const TExifViewer& viewer, unsigned limit, QObject* parent)
      : QValidator(parent), viewer_(viewer), limit_(limit) {}
  // Too long a text is Invalid, not Intermediate, so the keystroke that would pass the limit is
  // refused. The size is whatever the viewer's EncodedSize reports for the text converted back
  // from display form.
  State validate(QString& input, int&) const override {
    return viewer_.EncodedSize(vl::FromDisplayQString(input)) <= limit_ ? Acceptable : Invalid;
  }

 private:
  // A reference to the form's viewer: the validator is parented to its edit, so it is deleted with
  // the IPTC rows before the form's viewer goes.
  const TExifViewer& viewer_;
  unsigned limit_;
};

// The action's caption as a title: without accelerator marks and the trailing dots.
QString PlainCaption(const QAction* action) {
  // For example "Select IPTC &Fields..." becomes "Select IPTC Fields"; only one trailing "..." is
  // cut.
  QString text = action->text();
  text.remove('&');
  if (text.endsWith("...")) text.chop(3);
  return text;
}

}  // namespace

TExifForm::TExifForm(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("ExifForm");
  setWindowTitle("IPTC/EXIF File Information");

  auto* layout = new QVBoxLayout(EditPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  DateTimeLabel = new QLabel(EditPanel);
  DateTimeLabel->setObjectName("DateTimeLabel");
  DateTimeLabel->hide();
  layout->addWidget(DateTimeLabel);

  PageControl = new QTabWidget(EditPanel);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl, 1);

  // Created without a parent; addTab below reparents each sheet to the tab widget.
  IPTCTabSheet = new QWidget;
  IPTCTabSheet->setObjectName("IPTCTabSheet");
  auto* iptcLayout = new QVBoxLayout(IPTCTabSheet);
  NoIPTCPanel = new QLabel("No IPTC info available", IPTCTabSheet);
  NoIPTCPanel->setObjectName("NoIPTCPanel");
  NoIPTCPanel->setAlignment(Qt::AlignCenter);
  IPTCScrollBox = new QScrollArea(IPTCTabSheet);
  IPTCScrollBox->setObjectName("IPTCScrollBox");
  IPTCScrollBox->setWidgetResizable(true);
  // Both stand in the layout; UpdateIptcPage shows exactly one of them.
  iptcLayout->addWidget(NoIPTCPanel, 1);
  iptcLayout->addWidget(IPTCScrollBox, 1);
  PageControl->addTab(IPTCTabSheet, "IPTC");

  ExifTabSheet = new QWidget;
  ExifTabSheet->setObjectName("ExifTabSheet");
  auto* exifLayout = new QVBoxLayout(ExifTabSheet);
  EXIFMemo = new QPlainTextEdit(ExifTabSheet);
  EXIFMemo->setObjectName("EXIFMemo");
  EXIFMemo->setReadOnly(true);
  EXIFMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  EXIFMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EXIFMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  exifLayout->addWidget(EXIFMemo);
  RawValuesCheckBox = new QCheckBox("Show &raw values", ExifTabSheet);
  RawValuesCheckBox->setObjectName("RawValuesCheckBox");
  // Stays disabled until LoadFile finds EXIF in the file.
  RawValuesCheckBox->setEnabled(false);
  exifLayout->addWidget(RawValuesCheckBox);
  // The viewer rebuilds its lines in the new mode first, so ShowExifLines shows them at once.
  connect(RawValuesCheckBox, &QCheckBox::toggled, this, [this](bool raw) {
    viewer_.SetRawValues(raw);
    ShowExifLines();
  });
  PageControl->addTab(ExifTabSheet, "EXIF");

  EditEXIFCommentAction = new QAction("Edit EXIF User Comment...", this);
  EditEXIFCommentAction->setObjectName("EditEXIFCommentAction");
  // Enabled by LoadFile only when the viewer reports an editable user comment.
  EditEXIFCommentAction->setEnabled(false);
  connect(EditEXIFCommentAction, &QAction::triggered, this, [this] { EditEXIFCommentActionExecute(); });
  IPTCAsXMLAction = new QAction("Save as XML in Clipboard", this);
  IPTCAsXMLAction->setObjectName("IPTCAsXMLAction");
  TagsAction = new QAction("Select IPTC Fields...", this);
  TagsAction->setObjectName("TagsAction");
  connect(IPTCAsXMLAction, &QAction::triggered, this, [this] { IPTCAsXMLActionExecute(); });
  connect(TagsAction, &QAction::triggered, this, [this] { TagsActionExecute(); });
  // The action buttons stand at the left of the button panel, before its OK and Cancel.
  if (auto* buttons = qobject_cast<QHBoxLayout*>(ButtonsPanel->layout())) {
    int at = 0;
    // An 8-pixel gap at index 0, then the buttons at 1, 2 and 3 in the order Tags, XML, comment.
    buttons->insertSpacing(at++, 8);
    for (QAction* action : {TagsAction, IPTCAsXMLAction, EditEXIFCommentAction}) {
      // A push button, since a tool button would drop the caption's "...".
      auto* button = new QPushButton(action->text(), ButtonsPanel);
      button->setObjectName(action->objectName() + "Button");
      button->setAutoDefault(false);
      // The button copies the action's enabled state now and on each QAction::changed, so enabling
      // the action in LoadFile or UpdateIptcPage reaches the button.
      button->setEnabled(action->isEnabled());
      connect(button, &QPushButton::clicked, action, &QAction::trigger);
      connect(action, &QAction::changed, button,
              [button, action] { button->setEnabled(action->isEnabled()); });
      buttons->insertWidget(at++, button);
    }
  }

  // OK writes the IPTC fields and the comment first, so that a failed write keeps the dialog open.
  disconnect(OKButton, &QPushButton::clicked, this, nullptr);
  // The connections from OK to this form were removed above, so a click runs only OKButtonClick,
  // which calls the base's OK handling itself after a successful commit.
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });

  // By default the picker runs modally with exec; tests assign their own function instead.
  RunTagPicker = [](TTagPickDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
  // Runs once before any file is loaded, so the IPTC tab shows only one of its two widgets from
  // the start.
  UpdateIptcPage();
}

TExifForm::~TExifForm() = default;

void TExifForm::LoadFile(const std::string& fileName) {
  viewer_.LoadFile(fileName);
  // Set after the load, so the viewer builds the lines in the mode the check box already shows.
  viewer_.SetRawValues(RawValuesCheckBox->isChecked());
  RawValuesCheckBox->setEnabled(viewer_.HasExif());
  EditEXIFCommentAction->setEnabled(viewer_.UserCommentEditable());
  ShowExifLines();
  BuildIptcFields();
  // The viewer decides the first tab: IPTC when the file has IPTC or lacks EXIF, otherwise EXIF.
  PageControl->setCurrentWidget(viewer_.StartPage() == TExifPage::Iptc ? IPTCTabSheet : ExifTabSheet);
  UpdateIptcPage();
  CancelButton->setFocus();
}

void TExifForm::ShowExifLines() {
  QStringList lines;
  for (const std::string& line : viewer_.ExifLines()) lines << vl::ToDisplayQString(line);
  // The switch keeps the reader's place in the text.
  const int top = EXIFMemo->verticalScrollBar()->value();
  EXIFMemo->setPlainText(lines.join('\n'));
  EXIFMemo->verticalScrollBar()->setValue(top);
}

void TExifForm::BuildIptcFields() {
  // The old pointers are dropped here because setWidget at the end deletes the old fields widget
  // and every edit in it.
  edits_.clear();
  auto* fields = new QWidget;
  fields->setObjectName("IPTCFields");
  auto* grid = new QGridLayout(fields);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(1, 1);
  QFont bold = font();
  bold.setBold(true);
  int row = 0;
  for (const TIptcField& field : viewer_.IptcFields()) {
    auto* label = new QLabel(vl::ToDisplayQString(field.Label), fields);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(190);
    auto* edit = new QLineEdit(fields);
    edit->setText(vl::ToDisplayQString(field.Value));
    // The field's index in the IPTC block; EditedTexts reads it back so each text is matched to
    // its entry.
    edit->setProperty("tag", field.Index);
    edit->setReadOnly(field.ReadOnly);
    // A MaxBytes of 0 means no limit, so no validator is added.
    if (field.MaxBytes > 0) edit->setValidator(new ByteLimitValidator(viewer_, field.MaxBytes, edit));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    edits_.push_back(edit);
    ++row;
  }
  // An empty stretching row below the last field keeps the rows packed at the top of the scroll
  // box.
  grid->setRowStretch(row, 1);
  // The scroll box frees the fields it held before.
  IPTCScrollBox->setWidget(fields);
}

void TExifForm::UpdateIptcPage() {
  const bool hasIptc = viewer_.HasIptc();
  IPTCScrollBox->setVisible(hasIptc);
  NoIPTCPanel->setVisible(!hasIptc);
  IPTCAsXMLAction->setEnabled(hasIptc);
  TagsAction->setEnabled(viewer_.IptcWritable());
}

// Only writable edits are returned, each paired with its field index, as the viewer's Keep and
// Commit expect.
std::vector<std::pair<int, std::string>> TExifForm::EditedTexts() const {
  std::vector<std::pair<int, std::string>> texts;
  for (const QLineEdit* edit : edits_)
    if (!edit->isReadOnly())
      texts.emplace_back(edit->property("tag").toInt(), vl::FromDisplayQString(edit->text()));
  return texts;
}

// If Commit throws, the error is shown and the dialog stays open with the typed texts; only a
// successful write reaches the base's OK.
void TExifForm::OKButtonClick() {
  try {
    viewer_.Commit(EditedTexts());
  } catch (const std::exception& e) {
    PrjMsgViewer().Error(e.what());
    return;
  }
  TksEditPopup::OKButtonClick();
}

// The button can be enabled only after LoadFile found an editable comment, but the check also
// covers a direct call.
void TExifForm::EditEXIFCommentActionExecute() {
  if (!viewer_.UserCommentEditable()) {
    PrjMsgViewer().Info("No EXIF comment field detected");
    return;
  }
  const std::optional<std::string> text =
      vl::Dialogs().InputBox("Enter EXIF comment:",
                             "Enter a new comment (limited to " +
                                 std::to_string(TExifViewer::kUserCommentMaxLength) + " characters )",
                             viewer_.UserComment());
  // A cancelled input box gives no value and leaves the comment unchanged.
  if (!text) return;
  try {
    // The new comment is only held by the viewer; it reaches the file when OK commits. A text that
    // is too long throws, and the error is shown.
    viewer_.SetUserComment(*text);
  } catch (const std::exception& e) {
    PrjMsgViewer().Error(e.what());
  }
}

void TExifForm::IPTCAsXMLActionExecute() {
  // Replaces the clipboard with the viewer's XML lines, one per line, or an empty text when no
  // file is loaded.
  QGuiApplication::clipboard()->setText(QString::fromStdString(viewer_.XmlText()));
}

void TExifForm::TagsActionExecute() {
  // The button follows IptcWritable through UpdateIptcPage; the check also covers a direct call.
  if (!viewer_.IptcWritable()) return;
  TTagPickDlg dialog(this);
  dialog.setWindowTitle(PlainCaption(TagsAction));
  dialog.Fill(viewer_);
  if (!RunTagPicker(dialog)) return;
  // Texts typed so far stay: they go into the fields before the fields are rebuilt.
  viewer_.Keep(EditedTexts());
  viewer_.ApplyTagChoice(dialog.UsedNames(), dialog.UnusedNames());
  BuildIptcFields();
  UpdateIptcPage();
}

// Makes the form creatable by the name "TExifForm" through the form factory.
void RegisterExifForm() {
  FormFactory().RegisterFormClass<TExifForm>("TExifForm");
}
