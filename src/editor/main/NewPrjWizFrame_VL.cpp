/*
 * Builds the New Project wizard's step frames and loads its page texts. The base frame lays out
 * side artwork, an explanation label, a contents panel and a read-only rich-text area. StepFrame
 * fills the contents panel with one step's controls, chosen by index. CreateWizardStepFrame checks
 * the index through WizardStep before constructing anything. LoadWizardPage reads a page's HTML
 * from the Qt resources under :/wizard/.
 */
#include "editor/main/NewPrjWizFrame_VL.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <initializer_list>

#include "editor/main/Artwork_VL.h"
#include "editor/main/NewPrjWizSteps_VL.h"
#include "pool/kestroError.h"

// The picture sits top-left. Beside it, the label sits above the contents panel, which takes the
// column's spare height, and RichEdit below takes the frame's remaining height.
TNewProjectWizardFrame::TNewProjectWizardFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  PictureImage = new QLabel(this);
  PictureImage->setObjectName("PictureImage");
  PictureImage->setPixmap(QPixmap::fromImage(SideArtwork()));
  PictureImage->setAlignment(Qt::AlignTop);
  top->addWidget(PictureImage);
  auto* right = new QVBoxLayout();
  ExplanationLabel = new QLabel(this);
  ExplanationLabel->setObjectName("ExplanationLabel");
  ExplanationLabel->setWordWrap(true);
  right->addWidget(ExplanationLabel);
  ContentsPanel = new QWidget(this);
  ContentsPanel->setObjectName("ContentsPanel");
  contents_ = new QVBoxLayout(ContentsPanel);
  // Zero margins keep the step's controls aligned with the explanation label above them.
  contents_->setContentsMargins(0, 0, 0, 0);
  right->addWidget(ContentsPanel, 1);
  top->addLayout(right, 1);
  outer->addLayout(top);
  RichEdit = new QTextBrowser(this);
  RichEdit->setObjectName("RichEdit");
  RichEdit->setReadOnly(true);
  outer->addWidget(RichEdit, 1);
}

void TNewProjectWizardFrame::SetPageText(const QString& html) {
  // Replaces the whole page text, interpreting it as HTML.
  RichEdit->setHtml(html);
}

namespace {

// Builds a step's choices into a frame; the frame's own layout stays private to it.
class StepFrame : public TNewProjectWizardFrame {
 public:
  // Indices 0 to 3 are fixed steps, and any other index WizardStep accepts gets the auto-text
  // step. The closing stretch packs the controls against the top.
  StepFrame(int index, QWidget* parent) : TNewProjectWizardFrame(parent) {
    setObjectName(WizardStep(index).FrameName);
    switch (index) {
      case 0:
        AddFilesStep();
        break;
      case 1:
        WelcomeStep();
        break;
      case 2:
        IndexStep();
        break;
      case 3:
        FinalStep();
        break;
      default:
        AutoTextStep();
        break;
    }
    Contents()->addStretch(1);
  }

 private:
  void Explain(const char* text) { ExplanationLabel->setText(text); }
  template <class Widget>
  Widget* Add(Widget* widget) {
    Contents()->addWidget(widget);
    return widget;
  }
  // The first caption starts checked. All the radios share ContentsPanel as parent, so Qt's
  // auto-exclusive behaviour makes them one group.
  void Radios(std::initializer_list<const char*> captions) {
    bool first = true;
    for (const char* caption : captions) {
      auto* radio = Add(new QRadioButton(caption, ContentsPanel));
      radio->setChecked(first);
      first = false;
    }
  }

  void AddFilesStep() {
    Explain("This wizard will help you create and setup a new project");
    Radios({"Selected Files", "Current List", "Empty"});
  }
  void WelcomeStep() {
    Explain("Start the show with a welcome slide?");
    Add(new QCheckBox("Yes", ContentsPanel))->setChecked(true);
    Add(new QLabel("Headline", ContentsPanel));
    Add(new QLineEdit("Welcome", ContentsPanel));
    Add(new QLabel("Welcome text", ContentsPanel));
    Add(new QPlainTextEdit("Welcome to this show. Use the arrow keys or click to move on.", ContentsPanel));
    Add(new QPushButton("Edit Now", ContentsPanel));
  }
  void IndexStep() {
    Explain("Add a thumbnail index (menu)?");
    Add(new QCheckBox("Yes, please", ContentsPanel))->setChecked(true);
    auto* size = Add(new QGroupBox("Thumbnail size", ContentsPanel));
    auto* column = new QVBoxLayout(size);
    // Parented to the group box, these radios form a group separate from any others in the step.
    // Only the caption beginning with '6' starts checked.
    for (const char* caption :
         {"4 vertically", "5", "6 (recommended with the current number of slides)", "7"}) {
      auto* radio = new QRadioButton(caption, size);
      radio->setChecked(caption[0] == '6');
      column->addWidget(radio);
    }
  }
  void FinalStep() {
    Explain("Additional Features");
    Add(new QCheckBox("Auto advance to next slide", ContentsPanel));
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel("Seconds between", ContentsPanel));
    auto* seconds = new QSpinBox(ContentsPanel);
    // The seconds value ranges from 1 to 3600 and starts at 5.
    seconds->setRange(1, 3600);
    seconds->setValue(5);
    row->addWidget(seconds);
    row->addStretch(1);
    // The row goes in as a nested layout, because Add takes only widgets.
    Contents()->addLayout(row);
    Add(new QCheckBox("Zooms", ContentsPanel));
    Add(new QCheckBox("Fit to screen", ContentsPanel));
    Add(new QCheckBox("Panorama", ContentsPanel));
    Add(new QPushButton("&Finish", ContentsPanel));
    Add(new QCheckBox("Go to Publish Wizard", ContentsPanel));
  }
  void AutoTextStep() {
    Explain("Auto text slides?");
    Add(new QCheckBox("Auto text slides", ContentsPanel));
  }
};

}  // namespace

TNewProjectWizardFrame* CreateWizardStepFrame(int index, QWidget* parent) {
  WizardStep(index);  // an unknown step is a program error before anything is built
  return new StepFrame(index, parent);
}

QString LoadWizardPage(const std::string& fileName) {
  // The path is the fileName under the :/wizard/ resource prefix, so only pages compiled into the
  // resources can be found.
  QFile file(QString::fromStdString(":/wizard/" + fileName));
  if (!file.open(QIODevice::ReadOnly))
    ksError().RuntimeError("The wizard's page \"" + fileName + "\" cannot be read",
                           "TNewPrjWizForm.FormCreate");
  // The page's bytes are decoded as UTF-8.
  return QString::fromUtf8(file.readAll());
}
