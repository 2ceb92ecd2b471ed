/*
 * The Output dialog as a three-step wizard: it takes the output type, the destination, and details
 * spread over tabbed pages. Settings live in two places. Most are plain widgets that Values reads
 * directly; the rest are fields of MemTable, bound to widgets by binders or by hand. Values
 * gathers both into one TOutputValues, which saving, validation and publishing all share. Execute
 * loads the project, runs the dialog modally, and saves when it is accepted; every showing then
 * runs FormShow, which overwrites some loaded values. Go validates, creates the destination if
 * asked, publishes through run_ with a progress dialog, and reports what was written.
 */
#include "editor/viewers/OutputF_VL.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/project/ProgressReporter_VL.h"
#include "editor/viewers/OutputRun_VL.h"
#include "editor/viewers/OutputSummary_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "model/gfx/Utils_VL.h"
#include "platform/widgets/ProgramRunner.h"
#include "platform/widgets/RecordBinders.h"
#include "platform/widgets/kestroProgress.h"
#include "platform/widgets/kestroWidgetUtils.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/FileDialogStart.h"
#include "pool/FlagScope.h"
#include "pool/ShellLauncher.h"
#include "pool/kestroStrings.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;
using namespace vl::output;

namespace {

// Qt works with QString and the model with std::string; Q and S convert between them, UTF-8 both
// ways.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

std::string S(const QString& text) {
  return text.toStdString();
}

// Only the first "%s" is replaced, and a text without one comes back unchanged; for example
// Format("path %s missing", "D:\\out") gives "path D:\\out missing".
std::string Format(std::string text, const std::string& value) {
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The object name lets FocusControl find the control through findChild; returning the widget lets
// a builder create, name and store it in one expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// These edits have no validator, so any text can be typed; CloseButtonClick checks the size edits
// for whole numbers, and TableConstraintMessage checks MinDigits.
QLineEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaximumWidth(80);
  return edit;
}

// A label and a control side by side.
QWidget* Row(QWidget* parent, const QString& label, QWidget* control, const QString& after = {}) {
  // The control is reparented into the row. The caption becomes its buddy, so the caption's
  // accelerator moves focus to the control, and the final stretch keeps both on the left.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(label, row);
  caption->setBuddy(control);
  layout->addWidget(caption);
  control->setParent(row);
  layout->addWidget(control);
  if (!after.isEmpty()) layout->addWidget(new QLabel(after, row));
  layout->addStretch(1);
  return row;
}

QLabel* Note(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Each of the message texts that holds "%s" gets its value through Format.
constexpr const char* kNotExistText = "The destination path %s does not exist. Create it? No will abort.";
constexpr const char* kRootText =
    "The destination location \"%s\" is the root of the drive.\r\n\r\nIf would be better to put the files in "
    "a "
    "folder on that drive to prevent the files from being mixed up with all the other files that may be in "
    "the "
    "root of the drive.\r\nContinue anyway?\r\n\r\nIf yes, then the files will be copied to this "
    "drive.\r\nIf "
    "no, then another desitnation can be choosen.";
constexpr const char* kAutorunText =
    "Note: 'auto run' on CD's will only work if you copy the files in the output directory (%s) to the root "
    "of "
    "the CD (root = not in a folder/directory, outermost level). It will not work if you copy the folder "
    "itself to the CD (thereby placing the files into that folder and not in the root).";
constexpr const char* kTestResultText =
    "The files for resulting slide show are all located in the folder you specified as "
    "\"Destination\".\r\n\r\nSimply copy these files to deploy the slide show";
constexpr const char* kSingleFileText =
    "In order to use single-file, the replayer must be included. A check will be put into the \"Include "
    "Replayer\" checkbox, when you click [OK]";

}  // namespace

// The page builders bind controls to MemTable fields by name, so the fields are added before
// BuildForm; FormCreate then sets the starting selections on the built controls.
TOutputForm::TOutputForm(QWidget* parent) : QDialog(parent) {
  setObjectName("OutputForm");
  // The Output command gives the dialog its own caption.
  setWindowTitle("Output");
  // The home folder is handed to ValidateSettings on every Go.
  Home = S(QDir::homePath());
  MemTable.AddField("AlternateTextCustom", vl::FieldType::String);
  MemTable.AddField("AlternateTextType", vl::FieldType::Integer);
  MemTable.AddField("MinDigits", vl::FieldType::Integer);
  MemTable.AddField("PreventGfxChange", vl::FieldType::Boolean);
  MemTable.AddField("AspectW", vl::FieldType::Float);
  MemTable.AddField("AspectH", vl::FieldType::Float);
  MemTable.AddField("UseAspect", vl::FieldType::Boolean);
  MemTable.AddField("ReuseFiles", vl::FieldType::Boolean);
  BuildForm();
  FormCreate();
}

TOutputForm::~TOutputForm() = default;

// Every control is built here; the signal connections at the end tie control changes to
// UpdatePages and UpdateControls, which keep page visibility and enabling consistent.
void TOutputForm::BuildForm() {
  auto* layout = new QVBoxLayout(this);
  // Each step's label leads, by its accelerator, to the control of the step.
  auto* step1 = new QLabel("Step &1.   Select the output type you would like", this);
  layout->addWidget(step1);
  PurposeComboBox = Named(new QComboBox(this), "PurposeComboBox");
  step1->setBuddy(PurposeComboBox);
  PurposeComboBox->addItems({"Normal disk (harddisk/single 1.44 MB disk)", "CD-ROM", "Internet (as HTML)",
                             "Graphics processing only"});
  layout->addWidget(Row(this, "Output &Type", PurposeComboBox));

  auto* step2 =
      new QLabel("Step &2.   Fill in the destination path to where you want the output to be saved", this);
  layout->addWidget(step2);
  auto* destRow = new QWidget(this);
  auto* destLayout = new QHBoxLayout(destRow);
  destLayout->setContentsMargins(0, 0, 0, 0);
  DestPathEdit = Named(new QLineEdit(destRow), "DestPathEdit");
  auto* destLabel = new QLabel("&Destination", destRow);
  destLabel->setBuddy(DestPathEdit);
  step2->setBuddy(DestPathEdit);
  BrowseDestButton = Named(new QPushButton("...", destRow), "BrowseDestButton");
  BrowseDestButton->setToolTip("Browse");
  destLayout->addWidget(destLabel);
  destLayout->addWidget(DestPathEdit, 1);
  destLayout->addWidget(BrowseDestButton);
  layout->addWidget(destRow);

  auto* step3 = new QLabel("Step &3.   Change specific details if needed", this);
  layout->addWidget(step3);
  PageControl = Named(new QTabWidget(this), "PageControl");
  step3->setBuddy(PageControl);
  // Each page is stored at its Page* index, so Pages, the tabs and the captions below all share
  // the same numbering.
  Pages[PageGraphics] = BuildGraphicsPage();
  Pages[PageReplayer] = BuildReplayerPage();
  Pages[PageInstallation] = BuildInstallationPage();
  Pages[PageCD] = BuildCDPage();
  Pages[PageInternet] = BuildInternetPage();
  Pages[PageAspect] = BuildAspectPage();
  Pages[PageScaling] = BuildScalingPage();
  Pages[PageNavigator] = BuildNavigatorPage();
  Pages[PageAdvanced] = BuildAdvancedPage();
  // The captions must follow the Page* order: tab i gets both Pages[i] and captions[i].
  const char* captions[PageCount] = {"Grap&hics",       "Replayer", "Installation", "CD-ROM",  "Internet",
                                     "Aspect Cropping", "Scaling",  "Navigator",    "Advanced"};
  // Tab index and page constant coincide from here on, which UpdatePages and NeighbourPage rely
  // on.
  for (int i = 0; i < PageCount; ++i) PageControl->addTab(Pages[i], captions[i]);
  layout->addWidget(PageControl, 1);

  auto* buttons = new QHBoxLayout();
  PrevButton = Named(new QPushButton("<< &Prev", this), "PrevButton");
  NextButton = Named(new QPushButton("&Next >>", this), "NextButton");
  GoButton = Named(new QPushButton("&Go", this), "GoButton");
  GoButton->setToolTip("Start outputting the result.");
  GoButton->setDefault(true);
  RunOutputtedPrjButton = Named(new QPushButton("Test &Result", this), "RunOutputtedPrjButton");
  CloseButton = Named(new QPushButton("&Close", this), "CloseButton");
  CloseButton->setToolTip("Close dialog and save changed project settings.");
  CancelButton = Named(new QPushButton("Cancel", this), "CancelButton");
  CancelButton->setToolTip("Close dialog without saving changed project settings.");
  for (QPushButton* button :
       {PrevButton, NextButton, GoButton, RunOutputtedPrjButton, CloseButton, CancelButton})
    buttons->addWidget(button);
  layout->addLayout(buttons);

  // A change of purpose recomputes which pages show; a new destination text, or another tab,
  // recomputes the buttons, for example Prev and Next.
  connect(PurposeComboBox, &QComboBox::currentIndexChanged, this, [this] { UpdatePages(); });
  connect(BrowseDestButton, &QPushButton::clicked, this, [this] { BrowseInto(DestPathEdit); });
  connect(DestPathEdit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(PrevButton, &QPushButton::clicked, this, [this] { MovePage(-1); });
  connect(NextButton, &QPushButton::clicked, this, [this] { MovePage(1); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { UpdateControls(); });
  connect(GoButton, &QPushButton::clicked, this, [this] { GoButtonClick(); });
  connect(RunOutputtedPrjButton, &QPushButton::clicked, this, [this] { RunOutputtedPrjButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
  // Cancel rejects the dialog, so Execute returns false without calling SaveToProject.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TOutputForm::BuildGraphicsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);
  auto* formatGroup = new QGroupBox("&Output format", page);
  auto* formatLayout = new QVBoxLayout(formatGroup);
  BMPRadioBtn = Named(new QRadioButton("BMP", formatGroup), "BMPRadioBtn");
  JPEGRadioBtn = Named(new QRadioButton("JPEG", formatGroup), "JPEGRadioBtn");
  GIFRadioBtn = Named(new QRadioButton("GIF", formatGroup), "GIFRadioBtn");
  // Hidden, so only code can check it; Values and UpdateControls still test it.
  GIFRadioBtn->setVisible(false);
  for (QRadioButton* button : {BMPRadioBtn, JPEGRadioBtn, GIFRadioBtn}) formatLayout->addWidget(button);
  // JPEG with true colour is the starting format; UpdateControls disables the colour groups for
  // it.
  JPEGRadioBtn->setChecked(true);

  MaxColoursGroup = Named(new QGroupBox("&Max number of colours", page), "MaxColoursGroup");
  auto* coloursLayout = new QVBoxLayout(MaxColoursGroup);
  FewColorRadioBtn = Named(new QRadioButton("256", MaxColoursGroup), "FewColorRadioBtn");
  TrueColorRadioBtn =
      Named(new QRadioButton("True Colour (16.7 mill.)", MaxColoursGroup), "TrueColorRadioBtn");
  coloursLayout->addWidget(FewColorRadioBtn);
  coloursLayout->addWidget(TrueColorRadioBtn);
  TrueColorRadioBtn->setChecked(true);

  ColorReductionRadioGroup = Named(new QGroupBox("&Color reduction", page), "ColorReductionRadioGroup");
  auto* reductionLayout = new QVBoxLayout(ColorReductionRadioGroup);
  // The ids run 0 to 2 in the order listed; Values sends checkedId as the colour reduction,
  // turning -1 (none checked) into 0.
  ColorReductionButtons = new QButtonGroup(ColorReductionRadioGroup);
  int id = 0;
  for (const char* text : {"Find individual palette", "Find super palette", "Use user defined palette"}) {
    auto* button = new QRadioButton(text, ColorReductionRadioGroup);
    ColorReductionButtons->addButton(button, id++);
    reductionLayout->addWidget(button);
  }
  // One button starts checked so that checkedId is never -1 while the form is in use.
  ColorReductionButtons->button(0)->setChecked(true);
  DefineBmpButton = Named(new QPushButton("De&fine", ColorReductionRadioGroup), "DefineBmpButton");
  reductionLayout->addWidget(DefineBmpButton);

  JPEGQualityGroup = Named(new QGroupBox("JPEG quality", page), "JPEGQualityGroup");
  auto* qualityLayout = new QVBoxLayout(JPEGQualityGroup);
  JPEGQualityComboBox = Named(new QComboBox(JPEGQualityGroup), "JPEGQualityComboBox");
  JPEGQualityComboBox->addItems({"Awful (3)", "Fair (5)", "Good (7)", "High quality (9)", "Best quality"});
  qualityLayout->addWidget(JPEGQualityComboBox);

  layout->addWidget(formatGroup, 0, 0);
  layout->addWidget(MaxColoursGroup, 0, 1);
  layout->addWidget(ColorReductionRadioGroup, 1, 1);
  layout->addWidget(JPEGQualityGroup, 1, 0);
  layout->setRowStretch(2, 1);

  // clicked fires only on the user's clicks and not on setChecked, whereas FewColorRadioBtn uses
  // toggled, which fires for both.
  connect(GIFRadioBtn, &QRadioButton::clicked, this, [this] { GIFRadioBtnClick(); });
  connect(JPEGRadioBtn, &QRadioButton::clicked, this, [this] { JPEGRadioBtnClick(); });
  connect(BMPRadioBtn, &QRadioButton::clicked, this, [this] { UpdateControls(); });
  connect(FewColorRadioBtn, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  connect(DefineBmpButton, &QPushButton::clicked, this, [this] { DefineBmpButtonClick(); });
  return page;
}

QWidget* TOutputForm::BuildReplayerPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  IncludePlayerCheckBox = Named(new QCheckBox("Include Replayer", page), "IncludePlayerCheckBox");
  // Included by default; SingleFileCheckBoxClick checks it again when single-file is picked
  // without it.
  IncludePlayerCheckBox->setChecked(true);
  SingleFileCheckBox = Named(new QCheckBox("Single-file", page), "SingleFileCheckBox");
  SingleFileCheckBox->setToolTip("If checked all files are packed into one exe file. Uses more resources.");
  // Kept for stored forms; splitting onto floppy disks is never offered.
  SplitCheckBox = Named(new QCheckBox("split on 1.44 MB disks", page), "SplitCheckBox");
  SplitCheckBox->setVisible(false);
  layout->addWidget(IncludePlayerCheckBox);
  layout->addWidget(SingleFileCheckBox);
  layout->addWidget(SplitCheckBox);
  layout->addStretch(1);
  // clicked, not toggled, so that only the user's own click shows the single-file message.
  connect(SingleFileCheckBox, &QCheckBox::clicked, this, [this] { SingleFileCheckBoxClick(); });
  return page;
}

QWidget* TOutputForm::BuildInstallationPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  InstPathEdit = Named(new QLineEdit(page), "InstPathEdit");
  // A plain edit with a browse button; the installation path is neither bound nor checked here and
  // reaches the run as text through Values.
  auto* browse = Named(new QPushButton("...", page), "Button2");
  layout->addWidget(InstPathEdit, 1);
  layout->addWidget(browse);
  connect(browse, &QPushButton::clicked, this, [this] { BrowseInto(InstPathEdit); });
  return page;
}

QWidget* TOutputForm::BuildCDPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  AutorunCheckBox =
      Named(new QCheckBox("Auto run (start automatically when cd is inserted).", page), "AutorunCheckBox");
  AutorunCheckBox->setChecked(true);
  layout->addWidget(AutorunCheckBox);
  layout->addStretch(1);
  return page;
}

QWidget* TOutputForm::BuildInternetPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // The internet output's exit link starts as "../index.html" and reaches Values as plain text.
  ExitEdit = Named(new QLineEdit("../index.html", page), "ExitEdit");
  layout->addWidget(Row(page, "&Exit to page", ExitEdit));
  DisplayIconTextInMenusCheckBox =
      Named(new QCheckBox("Display icon text in menus", page), "DisplayIconTextInMenusCheckBox");
  CenterSlidesCheckBox = Named(new QCheckBox("Center Slides", page), "CenterSlidesCheckBox");
  layout->addWidget(DisplayIconTextInMenusCheckBox);
  layout->addWidget(CenterSlidesCheckBox);

  AlternateTextGroup = Named(new QGroupBox("Alternate text type", page), "AlternateTextGroup");
  auto* groupLayout = new QVBoxLayout(AlternateTextGroup);
  // Ids 0 to 4 follow the listed order, and the id is what AlternateTextType stores.
  AlternateTextButtons = new QButtonGroup(AlternateTextGroup);
  int id = 0;
  for (const char* text :
       {"Use Custom", "Use Caption", "Use Description", "Use File Name", "Do not use any"}) {
    auto* button = new QRadioButton(text, AlternateTextGroup);
    AlternateTextButtons->addButton(button, id++);
    groupLayout->addWidget(button);
  }
  AlternativeTextDBEdit = Named(new QLineEdit(AlternateTextGroup), "AlternativeTextDBEdit");
  // Limits what the binder can write into AlternateTextCustom to 200 characters.
  AlternativeTextDBEdit->setMaxLength(200);
  groupLayout->addWidget(AlternativeTextDBEdit);
  layout->addWidget(AlternateTextGroup);
  layout->addWidget(
      Note(page,
           "The alternate text is shown by the browser in place of a slide's picture, and as its "
           "tool tip."));
  layout->addStretch(1);

  // Binds the free text of the "Use Custom" choice to the AlternateTextCustom field.
  new vl::LineEditBinder(AlternativeTextDBEdit, &MemTable, "AlternateTextCustom");
  // The radio group is bound by hand: it shows the field and writes the user's pick into it.
  MemTable.Subscribe([this](const vl::RecordField* field) {
    // A null field, like a change to the type field itself, refreshes the buttons; changes to
    // other fields are ignored.
    if (field != nullptr && field->Name() != "AlternateTextType") return;
    const vl::RecordField& type = MemTable.FieldByName("AlternateTextType");
    // An exclusive group cannot be left with every button unchecked, so exclusivity is lifted
    // while the buttons are set; a null type, or an id outside 0 to 4, then shows no button
    // checked.
    AlternateTextButtons->setExclusive(false);
    for (QAbstractButton* button : AlternateTextButtons->buttons())
      button->setChecked(!type.IsNull() && AlternateTextButtons->id(button) == type.AsInteger());
    AlternateTextButtons->setExclusive(true);
  });
  // The record is put into edit mode before the write, as every field write in this file does.
  connect(AlternateTextButtons, &QButtonGroup::idClicked, this, [this](int id) {
    MemTable.Edit();
    MemTable.FieldByName("AlternateTextType").SetAsInteger(id);
  });
  return page;
}

QWidget* TOutputForm::BuildAspectPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  UseAspectCheckBox = Named(new QCheckBox("Crop to aspect", page), "UseAspectCheckBox");
  AspectWEdit = NumberEdit(page, "AspectWEdit");
  AspectHEdit = NumberEdit(page, "AspectHEdit");
  auto* row = new QWidget(page);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(Row(row, "Width", AspectWEdit));
  rowLayout->addWidget(new QLabel(":", row));
  rowLayout->addWidget(Row(row, "Height", AspectHEdit));
  rowLayout->addStretch(1);
  layout->addWidget(UseAspectCheckBox);
  layout->addWidget(row);
  layout->addWidget(
      Note(page,
           "Cropping to an aspect cuts every picture to the same proportions of width to height "
           "before it is scaled, for example 4 : 3 or 16 : 9."));
  layout->addStretch(1);
  // The three aspect controls write straight into MemTable; TableConstraintMessage later requires
  // both sides to be set and above 0.
  new vl::CheckBoxBinder(UseAspectCheckBox, &MemTable, "UseAspect");
  new vl::LineEditBinder(AspectWEdit, &MemTable, "AspectW");
  new vl::LineEditBinder(AspectHEdit, &MemTable, "AspectH");
  return page;
}

QWidget* TOutputForm::BuildScalingPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // The size edits are unbound: LoadFromProject fills them, Values passes their text on, and
  // CloseButtonClick requires whole numbers.
  ScalePctEdit = NumberEdit(page, "ScalePctEdit");
  layout->addWidget(Row(page, "New Size", ScalePctEdit, "%"));

  UseMaxSizeCheckBox = Named(new QCheckBox("Max. picture size", page), "UseMaxSizeCheckBox");
  UseMaxSizeCheckBox->setChecked(true);
  MaxWidthEdit = NumberEdit(page, "MaxWidthEdit");
  MaxHeightEdit = NumberEdit(page, "MaxHeightEdit");
  layout->addWidget(UseMaxSizeCheckBox);
  layout->addWidget(Row(page, "Width", MaxWidthEdit));
  layout->addWidget(Row(page, "Height", MaxHeightEdit));
  RestoreToDefaultFrameSizeButton =
      Named(new QPushButton("<< Restore to default frame size", page), "RestoreToDefaultFrameSizeButton");
  layout->addWidget(RestoreToDefaultFrameSizeButton);

  UseMinSizeCheckBox = Named(new QCheckBox("Min. picture size", page), "UseMinSizeCheckBox");
  UseMinSizeCheckBox->setChecked(true);
  MinWidthEdit = NumberEdit(page, "MinWidthEdit");
  MinHeightEdit = NumberEdit(page, "MinHeightEdit");
  layout->addWidget(UseMinSizeCheckBox);
  layout->addWidget(Row(page, "Width", MinWidthEdit));
  layout->addWidget(Row(page, "Height", MinHeightEdit));

  UseBorderColorCheckBox =
      Named(new QCheckBox("Use border colour to fill up", page), "UseBorderColorCheckBox");
  BorderColorButton = Named(new QPushButton(page), "BorderColorButton");
  BorderColorButton->setFixedWidth(40);
  auto* borderRow = new QHBoxLayout();
  borderRow->addWidget(UseBorderColorCheckBox);
  borderRow->addWidget(BorderColorButton);
  borderRow->addStretch(1);
  layout->addLayout(borderRow);
  layout->addStretch(1);
  // Paints the button with whatever borderColor_ holds before a project is loaded.
  ShowBorderColor();

  connect(RestoreToDefaultFrameSizeButton, &QPushButton::clicked, this,
          [this] { RestoreToDefaultFrameSizeButtonClick(); });
  connect(BorderColorButton, &QPushButton::clicked, this, [this] { BorderColorButtonClick(); });
  return page;
}

QWidget* TOutputForm::BuildNavigatorPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  NavigatorVisibleCheckBox = Named(new QCheckBox("Display", page), "NavigatorVisibleCheckBox");
  NavigatorPositionComboBox = Named(new QComboBox(page), "NavigatorPositionComboBox");
  // Six positions with indices 0 to 5, which is the range LoadFromProject clamps the project's
  // value to.
  NavigatorPositionComboBox->addItems(
      {"Top-left", "Top-center", "Top-rigth", "Button-left", "Bottom-center", "Botton Right"});
  NavigatorNearFrameCheckBox = Named(new QCheckBox("Near Frame", page), "NavigatorNearFrameCheckBox");
  // Hidden, yet LoadFromProject still sets it and Values still reads it.
  NavigatorNearFrameCheckBox->setVisible(false);
  layout->addWidget(NavigatorVisibleCheckBox);
  layout->addWidget(Row(page, "Position", NavigatorPositionComboBox));
  layout->addWidget(NavigatorNearFrameCheckBox);
  layout->addStretch(1);
  return page;
}

QWidget* TOutputForm::BuildAdvancedPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  MinDigitsEdit = NumberEdit(page, "MinDigitsEdit");
  layout->addWidget(Row(page, "Minimum number of digits in filenames", MinDigitsEdit));
  layout->addWidget(
      Note(page, "Output files are numbered; shorter numbers are filled up with leading zeros."));
  UnAlteredFileNamesCheckBox =
      Named(new QCheckBox("&Keep original file names if possible", page), "UnAlteredFileNamesCheckBox");
  layout->addWidget(UnAlteredFileNamesCheckBox);
  layout->addWidget(Note(page, "Files keep their own names unless two of them would share one."));
  PreventGfxChangeCheckBox =
      Named(new QCheckBox("Do not alter original jpeg or bmp files.", page), "PreventGfxChangeCheckBox");
  layout->addWidget(PreventGfxChangeCheckBox);
  layout->addWidget(Note(page, "JPEG and BMP pictures are copied as they are instead of being processed."));
  ReuseFilesDBCheckBox = Named(new QCheckBox("Reuse duplicate source files", page), "ReuseFilesDBCheckBox");
  layout->addWidget(ReuseFilesDBCheckBox);
  layout->addWidget(Note(page, "A file shown by several slides is written to the output only once."));
  layout->addStretch(1);
  // MinDigits must be blank or between 1 and 100, or Go and Close refuse; the two check boxes
  // write straight into their fields.
  new vl::LineEditBinder(MinDigitsEdit, &MemTable, "MinDigits");
  new vl::CheckBoxBinder(PreventGfxChangeCheckBox, &MemTable, "PreventGfxChange");
  new vl::CheckBoxBinder(ReuseFilesDBCheckBox, &MemTable, "ReuseFiles");
  return page;
}

void TOutputForm::FormCreate() {
  // The progress dialog is made once and serves every Go; ProgressReporter reports through it and
  // Publish reads its Cancelled flag afterwards.
  progress_ = std::make_unique<TksProgress>();
  // Shown at once: its Cancel button is the only way out of a long run.
  progress_->Options = poCancelButton | poShowImmediately;
  progress_->SeperateSubJobUnits = true;
  PageControl->setCurrentIndex(PageGraphics);
  // A combo box with items already has index 0, so setting 0 again emits no currentIndexChanged;
  // UpdatePages is therefore called directly below.
  PurposeComboBox->setCurrentIndex(0);
  // The JPEG quality is chosen through IndexOfQuality rather than by a fixed combo index.
  JPEGQualityComboBox->setCurrentIndex(IndexOfQuality(90));
  UpdatePages();
  UpdateControls();
}

// --- Project settings

void TOutputForm::LoadFromProject(TPrjDataSaved& project) {
  // The project is remembered for FormShow, RestoreToDefaultFrameSizeButtonClick and Publish, so
  // it must outlive the dialog's use of it.
  project_ = &project;
  TPropValueList& settings = *project.Settings;
  MemTable.Edit();
  {
    // The MemTable writes of the load happen inside this scope and the widget loads follow it.
    vl::LoadingScope loading(MemTable);
    MemTable.FieldByName("AlternateTextCustom").SetAsString(project.GetAlternateTextCustom());
    MemTable.FieldByName("AlternateTextType").SetAsInteger(project.GetAlternateTextType());
    // ValueByName is dereferenced without a check, so the project's settings must hold AspectW,
    // AspectH, UseAspect and ReuseFiles.
    MemTable.FieldByName("AspectW").SetAsFloat(settings.ValueByName("AspectW")->GetFloat());
    MemTable.FieldByName("AspectH").SetAsFloat(settings.ValueByName("AspectH")->GetFloat());
    MemTable.FieldByName("UseAspect").SetAsBoolean(settings.ValueByName("UseAspect")->GetBool());
    MemTable.FieldByName("ReuseFiles").SetAsBoolean(settings.ValueByName("ReuseFiles")->GetBool());
  }
  InstPathEdit->setText(Q(project.GetInstPath()));
  ScalePctEdit->setText(QString::number(project.GetScalePct()));
  UseMaxSizeCheckBox->setChecked(project.GetUseMaxSize());
  MaxWidthEdit->setText(QString::number(project.GetMaxWidth()));
  MaxHeightEdit->setText(QString::number(project.GetMaxHeight()));
  UseMinSizeCheckBox->setChecked(project.GetUseMinSize());
  MinWidthEdit->setText(QString::number(project.GetMinWidth()));
  MinHeightEdit->setText(QString::number(project.GetMinHeight()));
  UseBorderColorCheckBox->setChecked(project.GetUseBorderColor());
  borderColor_ = project.GetBorderColor();
  ShowBorderColor();
  NavigatorVisibleCheckBox->setChecked(project.GetNavigatorVisible());
  // A stored position outside 0 to 5 is pulled to the nearest end, for example 9 becomes 5
  // ("Botton Right").
  NavigatorPositionComboBox->setCurrentIndex(std::clamp(project.GetNavigatorPosition(), 0, 5));
  NavigatorNearFrameCheckBox->setChecked(project.GetNavigatorNearFrame());
  CenterSlidesCheckBox->setChecked(project.GetCenterSlides());
}

bool TOutputForm::SaveToProject(TPrjDataSaved& project) {
  // The settings go to the project through the run, from the same Values that Publish uses.
  return WiredRun().SaveToProject(project, Values());
}

TOutputRun& TOutputForm::WiredRun() {
  // Save and Publish fetch run_ through here, so the run always carries the OnSetUp handler set on
  // the form at that moment.
  run_.OnSetUp = OnSetUp;
  return run_;
}

void TOutputForm::FormShow() {
  // Runs on every showing, after LoadFromProject, so these three fields always start from these
  // values whatever the project held.
  MemTable.Edit();
  MemTable.FieldByName("MinDigits").SetAsInteger(3);
  MemTable.FieldByName("AlternateTextType").SetAsInteger(0);
  MemTable.FieldByName("PreventGfxChange").SetAsBoolean(false);
  // The destination is proposed afresh from the project's file name; with no project or no file
  // name the edit keeps its text.
  if (project_ != nullptr && !project_->FileName.empty())
    DestPathEdit->setText(Q(ProposedDestination(project_->FileName)));
  // The maximum size is reset to the project's frame size and switched on, replacing the loaded
  // maximum; without a project nothing changes.
  RestoreToDefaultFrameSizeButtonClick();
  UpdateControls();
  GoButton->setFocus();
}

void TOutputForm::showEvent(QShowEvent* event) {
  // Qt calls this on each showing, so FormShow runs again every time the dialog opens.
  QDialog::showEvent(event);
  FormShow();
}

bool TOutputForm::Execute(TPrjDataSaved& project) {
  LoadFromProject(project);
  // Only Close accepts, after its checks; Cancel or closing the window returns false and nothing
  // is saved.
  if (exec() != QDialog::Accepted) return false;
  SaveToProject(project);
  return true;
}

vl::output::TOutputValues TOutputForm::Values() const {
  TOutputValues v;
  // A combo without a selection reports -1; each such index is turned into 0 before it leaves the
  // form.
  v.Purpose = std::max(PurposeComboBox->currentIndex(), 0);
  v.Destination = S(DestPathEdit->text());
  v.InstPath = S(InstPathEdit->text());
  // GIF is tested first, then JPEG; with neither checked the format is BMP.
  v.Format = GIFRadioBtn->isChecked()    ? FormatButton::GIF
             : JPEGRadioBtn->isChecked() ? FormatButton::JPEG
                                         : FormatButton::BMP;
  v.FewColours = FewColorRadioBtn->isChecked();
  v.ColourReduction = std::max(ColorReductionButtons->checkedId(), 0);
  v.QualityIndex = std::max(JPEGQualityComboBox->currentIndex(), 0);
  v.IncludePlayer = IncludePlayerCheckBox->isChecked();
  v.SingleFile = SingleFileCheckBox->isChecked();
  v.Autorun = AutorunCheckBox->isChecked();
  v.Split = SplitCheckBox->isChecked();
  v.ExitLink = S(ExitEdit->text());
  v.DisplayIconText = DisplayIconTextInMenusCheckBox->isChecked();
  v.CenterSlides = CenterSlidesCheckBox->isChecked();
  // The size texts go out unparsed; CloseButtonClick is where they are required to be whole
  // numbers.
  v.ScalePct = S(ScalePctEdit->text());
  v.UseMaxSize = UseMaxSizeCheckBox->isChecked();
  v.MaxWidth = S(MaxWidthEdit->text());
  v.MaxHeight = S(MaxHeightEdit->text());
  v.UseMinSize = UseMinSizeCheckBox->isChecked();
  v.MinWidth = S(MinWidthEdit->text());
  v.MinHeight = S(MinHeightEdit->text());
  v.UseBorderColor = UseBorderColorCheckBox->isChecked();
  v.BorderColor = borderColor_;
  v.NavigatorVisible = NavigatorVisibleCheckBox->isChecked();
  v.NavigatorPosition = std::max(NavigatorPositionComboBox->currentIndex(), 0);
  v.NavigatorNearFrame = NavigatorNearFrameCheckBox->isChecked();
  v.KeepNames = UnAlteredFileNamesCheckBox->isChecked();
  // Values only reads the fields, but FieldByName is reached through a non-const reference.
  auto& table = const_cast<vl::RecordBuffer&>(MemTable);
  const vl::RecordField& type = table.FieldByName("AlternateTextType");
  // A null type becomes an empty optional instead of 0, so "no choice" stays distinguishable from
  // "Use Custom".
  v.AlternateTextType = type.IsNull() ? std::nullopt : std::optional<int>(type.AsInteger());
  v.AlternateTextCustom = table.FieldByName("AlternateTextCustom").AsString();
  v.MinDigits = table.FieldByName("MinDigits").AsInteger();
  v.PreventGfxChange = table.FieldByName("PreventGfxChange").AsBoolean();
  v.AspectW = table.FieldByName("AspectW").AsFloat();
  v.AspectH = table.FieldByName("AspectH").AsFloat();
  v.UseAspect = table.FieldByName("UseAspect").AsBoolean();
  v.ReuseFiles = table.FieldByName("ReuseFiles").AsBoolean();
  // The pointer is into userPalette_, so it holds only while the dialog lives and
  // DefineBmpButtonClick has not replaced the picture.
  v.UserPalette = userPalette_ ? &*userPalette_ : nullptr;
  return v;
}

// --- Pages and controls

void TOutputForm::UpdatePages() {
  // VisiblePages is indexed up to PageCount, so it must give one flag per page for every purpose.
  const std::vector<bool> visible = VisiblePages(std::max(PurposeComboBox->currentIndex(), 0));
  // Read before hiding: the tab widget moves off a hidden current page by itself, to its neighbour.
  const int current = PageControl->currentIndex();
  for (int i = 0; i < PageCount; ++i) PageControl->setTabVisible(i, visible[i]);
  // A current page that is hidden, or none at all, falls back to Graphics.
  if (current < 0 || !visible[current]) PageControl->setCurrentIndex(PageGraphics);
  UpdateControls();
}

// The walk goes from the current tab in the step's direction and skips hidden tabs; with tab 3
// current, tab 2 hidden and tab 1 shown, step -1 gives 1, and running off either end gives -1.
int TOutputForm::NeighbourPage(int step) const {
  for (int i = PageControl->currentIndex() + step; i >= 0 && i < PageCount; i += step)
    if (PageControl->isTabVisible(i)) return i;
  return -1;
}

void TOutputForm::MovePage(int step) {
  const int page = NeighbourPage(step);
  if (page >= 0) PageControl->setCurrentIndex(page);
}

void TOutputForm::UpdateControls() {
  const int purpose = std::max(PurposeComboBox->currentIndex(), 0);
  // Prev and Next are enabled exactly when NeighbourPage finds a visible tab in their direction.
  PrevButton->setEnabled(NeighbourPage(-1) >= 0);
  NextButton->setEnabled(NeighbourPage(1) >= 0);
  GoButton->setEnabled(true);
  // The replayer choice applies to the first two output types, disk and CD-ROM, and is locked
  // while single-file is on, since single-file needs the replayer.
  IncludePlayerCheckBox->setEnabled((purpose == 0 || purpose == 1) && !SingleFileCheckBox->isChecked());
  // Auto run belongs only to the CD-ROM type, index 1 of the purpose list.
  AutorunCheckBox->setEnabled(purpose == 1);
  JPEGRadioBtn->setEnabled(true);
  // GIF allows only 256 colours; JPEG has no palette, so both colour groups are disabled for it,
  // and colour reduction applies only with 256 colours.
  TrueColorRadioBtn->setEnabled(!GIFRadioBtn->isChecked());
  const bool coloursEnabled = !JPEGRadioBtn->isChecked();
  MaxColoursGroup->setEnabled(coloursEnabled);
  FewColorRadioBtn->setEnabled(coloursEnabled);
  ColorReductionRadioGroup->setEnabled(coloursEnabled && FewColorRadioBtn->isChecked());
  // The split option is hidden, and clearing it on every update keeps it false in Values.
  SplitCheckBox->setChecked(false);
  // The test button shows only after a run whose purpose is 2 or below; a higher purpose hides it.
  SetEnabledVisible(RunOutputtedPrjButton, run_.HasResult() && run_.TestResult().Purpose <= 2);
  // The quality combo only matters for JPEG, so its group is shown only then.
  JPEGQualityGroup->setVisible(JPEGRadioBtn->isChecked());
  PreventGfxChangeCheckBox->setEnabled(true);
}

void TOutputForm::GIFRadioBtnClick() {
  // A click on GIF switches to 256 colours, because UpdateControls disables true colour for GIF.
  FewColorRadioBtn->setChecked(true);
  UpdateControls();
}

void TOutputForm::JPEGRadioBtnClick() {
  // A click on JPEG moves back to true colour, and UpdateControls then disables the colour groups.
  TrueColorRadioBtn->setChecked(true);
  UpdateControls();
}

void TOutputForm::SingleFileCheckBoxClick() {
  // Single-file needs the replayer. The user is told, and the box is checked for them;
  // UpdateControls then locks it while single-file stays on.
  if (SingleFileCheckBox->isChecked() && !IncludePlayerCheckBox->isChecked()) {
    PrjMsgViewer().Info(kSingleFileText, true);
    IncludePlayerCheckBox->setChecked(true);
  }
  UpdateControls();
}

void TOutputForm::BrowseInto(QLineEdit* edit) {
  std::string folder = S(edit->text());
  // The edit's text is both where the folder browser starts and where its result lands, and the
  // edit then shows that result.
  TVLUtils::BrowseForFolder(folder, folder);
  edit->setText(Q(folder));
}

void TOutputForm::DefineBmpButtonClick() {
  vl::FileDialogRequest request;
  request.title = "Select a bitmap picture with a valid 256-colour palette";
  request.filter = "Bitmap files|*.BMP";
  request.defaultExt = "*.BMP";
  request.initialDir = vl::FileDialogStart("");
  const vl::FileDialogAnswer answer = vl::Dialogs().OpenFile(request);
  // A cancelled dialog, or one with no file, leaves the current palette as it is.
  if (!answer.accepted || answer.files.empty()) return;
  QImage picture(Q(answer.files.front()));
  // Only an indexed picture has a colour table. A file that fails to load gives a null image whose
  // table is also empty, so it gets the same error and the earlier palette stays.
  if (picture.colorTable().isEmpty()) {
    PrjMsgViewer().Error(kNoPaletteText);
    return;
  }
  userPalette_ = std::move(picture);
}

void TOutputForm::BorderColorButtonClick() {
  // An empty answer means no colour was picked, and the colour stays.
  if (const std::optional<int> colour = vl::Dialogs().PickColor(borderColor_)) {
    borderColor_ = *colour;
    ShowBorderColor();
  }
}

void TOutputForm::ShowBorderColor() {
  // Colours are kept as 0x00BBGGRR.
  const QColor colour(borderColor_ & 0xFF, (borderColor_ >> 8) & 0xFF, (borderColor_ >> 16) & 0xFF);
  BorderColorButton->setStyleSheet(QString("background-color: %1").arg(colour.name()));
}

void TOutputForm::RestoreToDefaultFrameSizeButtonClick() {
  // Without a project there is no frame size to restore, so nothing changes.
  if (project_ == nullptr) return;
  MaxWidthEdit->setText(QString::number(project_->GetFrameWidth()));
  MaxHeightEdit->setText(QString::number(project_->GetFrameHeight()));
  UseMaxSizeCheckBox->setChecked(true);
}

void TOutputForm::FocusControl(const std::string& objectName) {
  // The name is one given by Named; an unknown name, or an empty one, finds nothing and nothing
  // happens.
  if (auto* control = findChild<QWidget*>(Q(objectName))) FocusOnPage(control);
}

void TOutputForm::CloseButtonClick() {
  // The sizes are stored as whole numbers; a text that is none keeps the dialog open.
  const std::pair<QLineEdit*, const char*> sizes[] = {{ScalePctEdit, "%"},
                                                      {MaxWidthEdit, "Max. width"},
                                                      {MaxHeightEdit, "Max. height"},
                                                      {MinWidthEdit, "Min. width"},
                                                      {MinHeightEdit, "Min. height"}};
  // The edits are checked in this order and only the first that fails is reported, for example
  // "Max. width must be a whole number", with focus sent to that edit.
  for (const auto& [edit, label] : sizes)
    if (!ParseWholeNumber(S(edit->text()))) {
      PrjMsgViewer().Info(std::string(label) + " must be a whole number");
      FocusOnPage(edit);
      return;
    }
  // The record's own rules come after the sizes; accept is reached only when both pass, and
  // Execute then saves.
  const std::string constraint = TableConstraintMessage();
  if (!constraint.empty()) {
    PrjMsgViewer().Error(constraint);
    return;
  }
  accept();
}

std::string TOutputForm::TableConstraintMessage() {
  const vl::RecordField& minDigits = MemTable.FieldByName("MinDigits");
  // A blank MinDigits passes; 0 or 101 is refused.
  if (!minDigits.IsNull() && (minDigits.AsInteger() < 1 || minDigits.AsInteger() > 100))
    return "The minimum number of digits must lie between 1 and 100";
  // Width is checked before height and the first failure is returned: an AspectW of 0 gives
  // "Aspect X must be larger than 0", and an empty string means every rule holds.
  for (const auto& [field, label] : {std::pair{"AspectW", "Aspect X"}, std::pair{"AspectH", "Aspect Y"}}) {
    const vl::RecordField& value = MemTable.FieldByName(field);
    if (value.IsNull()) return std::string("Field '") + label + "' must have a value";
    if (value.AsFloat() <= 0) return std::string(label) + " must be larger than 0";
  }
  return {};
}

// --- Go

bool TOutputForm::GoButtonClick() {
  // The progress dialog holds off input while publishing; this guards the moments before it shows.
  if (going_) return false;
  vl::FlagScope going(going_);
  // The record is put in edit mode before checking, so pending values from the bound controls take
  // part in the check.
  MemTable.Edit();
  const std::string constraint = TableConstraintMessage();
  if (!constraint.empty()) {
    PrjMsgViewer().Error(constraint);
    return false;
  }
  // Post commits the checked values, and Edit reopens the record for the binders, as every write
  // in this file expects.
  MemTable.Post();
  MemTable.Edit();

  // The cleaned path is written back into the edit, so the user sees the destination that is
  // actually used.
  DestPathEdit->setText(Q(CollapseBackslashes(S(DestPathEdit->text()))));
  const TOutputValues values = Values();
  TDestinationFacts facts;
  // The file system is asked only about a destination with a drive part; otherwise the facts keep
  // their defaults and ValidateSettings judges from them alone.
  if (HasDrivePart(values.Destination)) {
    std::error_code error;
    const std::string dest = WithoutTrailingSeparator(values.Destination);
    // The error_code form does not throw; an unreadable path counts as not existing.
    facts.Exists = fs::is_directory(dest, error);
    facts.OnOpticalDisc = LiesOnOpticalDisc(dest);
    if (facts.Exists && project_ != nullptr) facts.ProjectFiles = ProjectFilesInside(*project_, dest);
  }
  // ValidateSettings asks its questions through this callback, and each answer is the user's reply
  // to Confirm.
  const TAsk ask = [](const TQuestion& question) {
    return PrjMsgViewer().Confirm(question.Text, question.Suppressible);
  };
  const TCheckResult check = ValidateSettings(values, facts, ask, Home);
  if (!check.Passed) {
    // A proposed destination replaces the edit's text and is selected after focusing, so the user
    // can type straight over it.
    if (check.NewDestination) DestPathEdit->setText(Q(*check.NewDestination));
    if (!check.Message.empty()) PrjMsgViewer().Info(check.Message);
    FocusControl(check.Control);
    if (check.NewDestination) DestPathEdit->selectAll();
    return false;
  }
  return Publish(values);
}

bool TOutputForm::Publish(const TOutputValues& values) {
  VL_ASSERT(project_ != nullptr, "The output wizard has no project");
  const TPublishSettings settings = PublishSettings(values);
  const std::string& dest = settings.DestFolder;
  std::error_code error;
  // A missing folder is created only on a yes, a folder that exists but is the root of a mount
  // needs a yes too, and a failed creation is shown with the system's message.
  if (!fs::is_directory(dest, error)) {
    if (!PrjMsgViewer().Confirm(Format(kNotExistText, dest))) return false;
    fs::create_directories(dest, error);
    if (error) {
      PrjMsgViewer().ErrorWithSystemMessage("The destination path " + dest + " could not be created",
                                            std::runtime_error(error.message()));
      return false;
    }
  } else if (IsMountRoot(dest) && !PrjMsgViewer().Confirm(Format(kRootText, dest))) {
    return false;
  }

  vl::ProgressReporter reporter(*progress_);
  // The folder is read before the run, so that FilesWritten can count the difference afterwards.
  vl::output::FolderState before = vl::output::ReadFolderState(dest);
  const TOutputRun::TOutcome outcome = WiredRun().Publish(*project_, settings, &reporter);
  if (outcome == TOutputRun::TOutcome::Failed) {
    // The run has shown why it failed; "Test Result" keeps playing the output before.
    UpdateControls();
    return false;
  }
  // Only Done counts as success; any other outcome that is not Failed still reaches the messages
  // below, but returns false.
  const bool result = outcome == TOutputRun::TOutcome::Done;
  if (result && !progress_->Cancelled()) {
    // The end of the run is said where its progress showed, with what it made.
    // The count is of the show's own files: the replayer's libraries would outnumber a small show's.
    using vl::output::TCarriedReplayer;
    // How the replayer travels follows from the settings: none when it is left out, packed into
    // the single file, or as files beside the show.
    const TCarriedReplayer replayer = !settings.IncludePlayer ? TCarriedReplayer::None
                                      : settings.SingleFile   ? TCarriedReplayer::Packed
                                                              : TCarriedReplayer::Beside;
    vl::output::FolderState after = vl::output::ReadFolderState(dest);
    // Only loose replayer files sit in the folder, so only then are they removed from both
    // readings before counting.
    if (replayer == TCarriedReplayer::Beside) {
      before = vl::output::WithoutReplayer(std::move(before), dest);
      after = vl::output::WithoutReplayer(std::move(after), dest);
    }
    const int written = vl::output::FilesWritten(before, after);
    progress_->ShowDone(
        vl::output::PublishedSummary(vl::output::SlideCount(*project_), written, dest, replayer));
  }
  // A cancelled run is reported in place of the auto-run note, which is only for a completed run
  // that was meant for a CD.
  if (progress_->Cancelled()) {
    PrjMsgViewer().Info(kCancelledText);
  } else if (result && settings.Autorun) {
    PrjMsgViewer().Info(Format(kAutorunText, dest), true);
  }
  // The test button may appear or change now that the run has a result.
  UpdateControls();
  return result;
}

void TOutputForm::RunOutputtedPrjButtonClick() {
  // With no result there is nothing to test; UpdateControls keeps the button hidden then.
  if (!run_.HasResult()) return;
  const TOutputRun::TTestResult& last = run_.TestResult();
  PrjMsgViewer().Info(kTestResultText, true);
  // An HTML output opens its start page in the browser through a file URL; a false return or an
  // exception each gets its own message.
  if (last.Purpose == TPrjVisitorOutput::PurposeHTML) {
    try {
      if (!vl::Launcher().OpenDocument(PathToFileUrl(last.StartPage)))
        PrjMsgViewer().Error("Unable to start your internet browser");
    } catch (const std::exception& e) {
      PrjMsgViewer().ErrorWithSystemMessage(
          "There was a failure while using your current internet browser to display the slide show", e);
    }
    return;
  }
  // A Runner set on the form takes over running the program; without one a ProgramRunner starts it
  // with the last run's program, arguments and folder.
  if (Runner) {
    Runner(last.Program, last.Arguments, last.Folder);
    return;
  }
  vl::ProgramRunner runner;
  runner.Program = last.Program;
  runner.Arguments = last.Arguments;
  runner.Folder = last.Folder;
  runner.Run();
}
