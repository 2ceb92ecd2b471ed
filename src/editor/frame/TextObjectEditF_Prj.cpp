/*
 * Extends the media dialog with a text panel placed above the media page. The panel holds a memo
 * tied to the page's Text field, a transparency bar tied to its FontTransp field, and a font
 * button with a preview label. Load fills the media page, then the text page, then the controls.
 * Save writes the text page into the object's properties before the media page saves, while
 * SaveToList writes both into a list in the opposite order. The showing_ flag stops the memo's
 * textChanged signal from writing back while Load fills it.
 */
#include "editor/frame/TextObjectEditF_Prj.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/MediaObject_VL.h"
#include "platform/widgets/kestroDBAware.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/FlagScope.h"
#include "pool/kestroStrings.h"

namespace {

QColor ToQColor(int bgr) {
  // Colours are stored as 0x00BBGGRR with red in the low byte, so 0x0000FF gives pure red.
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

TTextObjectEditForm::TTextObjectEditForm(QWidget* parent, TObjectFormHost host)
    : TMediaObjectEditForm(parent, std::move(host)) {
  setObjectName("TextObjectEditForm");
  setWindowTitle("Edit Text Object");
  resize(490, 640);
  // The text controls stand above the media page.
  auto* textPanel = new QWidget(EditPanel);
  textPanel->setObjectName("TextPanel");
  // The media constructor already gave EditPanel a QVBoxLayout holding the media panel. Inserting
  // at index 0 with stretch 1 puts the text panel above it and lets it take the spare height.
  static_cast<QVBoxLayout*>(EditPanel->layout())->insertWidget(0, textPanel, 1);
  auto* layout = new QVBoxLayout(textPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel("Text", textPanel));
  TextMemo = new QPlainTextEdit(textPanel);
  TextMemo->setObjectName("TextMemo");
  layout->addWidget(TextMemo, 1);
  layout->addWidget(new QLabel("Transparency", textPanel));
  TranspTrackBar = new TksDBTrackBar(textPanel);
  TranspTrackBar->setObjectName("TranspTrackBar");
  // The bar reads and writes FontTransp in the page's one-record table, which keeps the value
  // between 0 and kMaxTransp.
  TranspTrackBar->SetDataSource(&page_.DataSet());
  TranspTrackBar->SetDataField("FontTransp");
  layout->addWidget(TranspTrackBar);
  FontButton = new QPushButton("Set &Font...", textPanel);
  FontButton->setObjectName("FontButton");
  layout->addWidget(FontButton, 0, Qt::AlignLeft);
  auto* scroll = new QScrollArea(textPanel);
  scroll->setObjectName("FontScrollBox");
  FontPreviewLabel = new QLabel("Font preview.", scroll);
  FontPreviewLabel->setObjectName("FontPreviewLabel");
  FontPreviewLabel->setAutoFillBackground(true);
  scroll->setWidget(FontPreviewLabel);
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll, 1);

  connect(FontButton, &QPushButton::clicked, this, [this] { FontButtonClick(); });
  // The memo edits the Text field as the user types.
  connect(TextMemo, &QPlainTextEdit::textChanged, this, [this] {
    // Skipped while Load sets the memo, so that loading does not count as an edit.
    if (showing_) return;
    vl::RecordBuffer& data = page_.DataSet();
    // Each change puts the record in edit mode and stores the memo text with its LF breaks turned
    // back into CR LF.
    data.Edit();
    data.FieldByName("Text").SetAsString(
        TTextObjectPage::FromEditText(vl::FromDisplayQString(TextMemo->toPlainText())));
  });
}

void TTextObjectEditForm::Load() {
  auto* text = dynamic_cast<TVLTextObject*>(Object());
  VL_ASSERT(text != nullptr, "The text dialog edits a text object");
  // The media page loads first, and the text page then loads the same object.
  TMediaObjectEditForm::Load();
  page_.Load(*text);
  // showing_ stays set until Load returns, so the setPlainText below does not run the memo's
  // write-back.
  vl::FlagScope scope(showing_);
  TextMemo->setPlainText(
      vl::ToDisplayQString(TTextObjectPage::ToEditText(page_.DataSet().FieldByName("Text").AsString())));
  page_.DataSet().Refresh();
  ShowFont();
}

void TTextObjectEditForm::Save() {
  // The text values go into the object's own Props first, where the page also updates the object's
  // font from them; the media page saves after that.
  page_.SaveToList(Object()->Props);
  TMediaObjectEditForm::Save();
}

void TTextObjectEditForm::SaveToList(TPropValueList& list) {
  TMediaObjectEditForm::SaveToList(list);
  page_.SaveToList(list);
}

void TTextObjectEditForm::ShowFont() {
  QFont font(vl::ToDisplayQString(page_.Font.Name));
  // A size of zero or below keeps QFont's default point size.
  if (page_.Font.Size > 0) font.setPointSize(page_.Font.Size);
  font.setBold(page_.Font.Style.Bold);
  font.setItalic(page_.Font.Style.Italic);
  font.setUnderline(page_.Font.Style.Underline);
  font.setStrikeOut(page_.Font.Style.StrikeOut);
  FontPreviewLabel->setFont(font);
  QPalette palette = FontPreviewLabel->palette();
  palette.setColor(QPalette::WindowText, ToQColor(page_.Font.Color));
  // The background is chosen to contrast with the font colour, so a white or black text stays
  // visible on the label.
  palette.setColor(QPalette::Window, ToQColor(TTextObjectPage::PreviewBackground(page_.Font.Color)));
  FontPreviewLabel->setPalette(palette);
}

void TTextObjectEditForm::FontButtonClick() {
  // was refers to page_.Font itself, so every value is copied into start before any change below.
  const TEditedFont& was = page_.Font;
  vl::FontChoice start{was.Name, was.Size};
  start.bold = was.Style.Bold;
  start.italic = was.Style.Italic;
  start.underline = was.Style.Underline;
  start.strikeOut = was.Style.StrikeOut;
  // The colour is chosen with the font, as the text's font always carried it.
  start.color = was.Color;
  const std::optional<vl::FontChoice> chosen = vl::Dialogs().PickFont(start);
  if (!chosen) return;
  page_.Font.Name = chosen->family;
  // A picker size of zero or below keeps the old size, and a choice without a colour keeps the old
  // colour.
  if (chosen->pointSize > 0) page_.Font.Size = chosen->pointSize;
  page_.Font.Style = {chosen->bold, chosen->italic, chosen->underline, chosen->strikeOut};
  // The mask keeps only the low 24 bits, so the stored value stays in the 0x00BBGGRR form.
  if (chosen->color) page_.Font.Color = *chosen->color & 0xFFFFFF;
  ShowFont();
}
