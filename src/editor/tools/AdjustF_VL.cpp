/*
 * Builds the Adjust Picture dialog in code: a bottom row of buttons, a left column with a grid of
 * function buttons over a stacked page for the gauges, and a shrink-to-fit preview. Every edit
 * action runs one call on Session inside a BusyScope block, then ShowPicture refreshes the preview
 * and UpdateButtons sets which buttons are enabled. OK saves over the loaded file and closes only
 * after that save succeeds. Save as Copy asks for a name, saves there, and leaves the dialog open.
 */
#include "editor/tools/AdjustF_VL.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "editor/base/FormFactory_Prj.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/project/ImageSaveCommands_VL.h"
#include "editor/tools/OriginalFile_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "platform/widgets/kestroFlexGroupBox.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"

namespace {

const char* const kRefreshNotice = "After you close the window, press F5 to update the display";

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

QSlider* Gauge(const char* name, int minimum, int maximum, int position, int page, int ticks,
               QWidget* parent) {
  auto* gauge = new QSlider(Qt::Horizontal, parent);
  gauge->setObjectName(name);
  gauge->setRange(minimum, maximum);
  gauge->setValue(position);
  gauge->setPageStep(page);
  gauge->setTickInterval(ticks);
  gauge->setTickPosition(QSlider::TicksBelow);
  return gauge;
}

// A parameter box: a caption over its gauge and its apply button.
TksFlexGroupBox* ParameterBox(const char* name, const char* label, QSlider* gauge, QPushButton* apply) {
  auto* box = new TksFlexGroupBox();
  box->setObjectName(name);
  box->Border = false;
  auto* layout = new QVBoxLayout(box);
  auto* caption = new QLabel(label, box);
  caption->setBuddy(gauge);
  layout->addWidget(caption);
  gauge->setParent(box);
  layout->addWidget(gauge);
  apply->setParent(box);
  layout->addWidget(apply);
  layout->addStretch(1);
  return box;
}

}  // namespace

TAdjustForm::TAdjustForm(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("AdjustForm");
  setWindowTitle("Adjust Picture");
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(674, 504);

  Button1 = Button("Button1", "Save as Copy", ButtonAlignPanel);
  OKButton->setText("&OK (Replace Original)");
  // The buttons keep their designed widths unless the captions need more in the desktop's font.
  int x = 8;
  // Each pair is a copy, so the widened width only moves x. Taking OK's size hint as 130, the
  // buttons start at x 8, 104 and 239, and the panel is 319 wide.
  for (auto [button, width] :
       {std::pair{Button1, 91}, std::pair{OKButton, 115}, std::pair{CancelButton, 75}}) {
    width = std::max(width, button->sizeHint().width());
    button->setGeometry(x, 8, width, 25);
    x += width + 5;
  }
  ButtonAlignPanel->setFixedWidth(x);
  // The replace asks first and keeps the dialog open on No or on a failed save.
  QObject::disconnect(OKButton, nullptr, this, nullptr);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  auto* edit = new QHBoxLayout(EditPanel);
  edit->setContentsMargins(0, 0, 0, 0);
  LeftSidePanel = new QFrame(EditPanel);
  LeftSidePanel->setObjectName("LeftSidePanel");
  LeftSidePanel->setFixedWidth(170);
  edit->addWidget(LeftSidePanel);
  PreviewPanel = new QFrame(EditPanel);
  PreviewPanel->setObjectName("PreviewPanel");
  edit->addWidget(PreviewPanel, 1);

  auto* left = new QVBoxLayout(LeftSidePanel);
  left->setContentsMargins(0, 0, 0, 0);
  FuncButtonsPanel = new QFrame(LeftSidePanel);
  FuncButtonsPanel->setObjectName("FuncButtonsPanel");
  FuncButtonsPanel->setFixedHeight(241);
  left->addWidget(FuncButtonsPanel);
  ControlPanel = new QStackedWidget(LeftSidePanel);
  ControlPanel->setObjectName("ControlPanel");
  left->addWidget(ControlPanel, 1);

  struct Function {
    const char* name;
    QString caption;
    std::function<void()> run;
  };
  // Gamma and Brightness only switch the page under the grid. Every other button applies its
  // operation at once with parameter 0.
  const Function functions[] = {
      {"SharpenButton", "Sharpen", [this] { Apply(TAdjustOp::Sharpen); }},
      {"GrayButton", "Grey", [this] { Apply(TAdjustOp::Grey); }},
      {"GammaButton", "Gamma", [this] { ShowParameterBox(GammaBox); }},
      {"RotateButton", QString::fromUtf8("Rotate -90°"), [this] { Apply(TAdjustOp::RotateMinus90); }},
      {"BrightnessButton", "Brightness", [this] { ShowParameterBox(BrightnessContrastBox); }},
      {"FlipButton", "Flip X", [this] { Apply(TAdjustOp::FlipX); }},
      {"NegativeButton", "Negative", [this] { Apply(TAdjustOp::Negative); }},
      {"SmoothButton", "Smooth", [this] { Apply(TAdjustOp::Smooth); }},
      {"Button3", "Flip Y", [this] { Apply(TAdjustOp::FlipY); }},
      {"Button4", QString::fromUtf8("Rotate 90°"), [this] { Apply(TAdjustOp::Rotate90); }},
      {"Button5", "Contrast -", [this] { Apply(TAdjustOp::ContrastMinus); }},
      {"Button6", "Contrast +", [this] { Apply(TAdjustOp::ContrastPlus); }},
  };
  auto* grid = new QGridLayout(FuncButtonsPanel);
  grid->setContentsMargins(0, 0, 0, 0);
  int index = 0;
  for (const Function& f : functions) {
    QPushButton* b = Button(f.name, f.caption, FuncButtonsPanel);
    connect(b, &QPushButton::clicked, this, f.run);
    // The grid has two columns: entry n goes to row n / 2, column n % 2. The 12 entries fill rows
    // 0 to 5, so the view and undo buttons share row 6.
    grid->addWidget(b, index / 2, index % 2);
    ++index;
  }
  BigViewButton = Button("BigViewButton", "", FuncButtonsPanel);
  BigViewButton->setFixedSize(28, 28);
  BigViewButton->setToolTip("Show the picture in the viewer");
  BigViewButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  connect(BigViewButton, &QPushButton::clicked, this, [this] { BigViewButtonClick(); });
  grid->addWidget(BigViewButton, index / 2, 0);
  UndoButton = Button("UndoButton", "&Undo", FuncButtonsPanel);
  connect(UndoButton, &QPushButton::clicked, this, [this] { UndoButtonClick(); });
  grid->addWidget(UndoButton, index / 2, 1);

  // The gauges are created without a parent, and ParameterBox then moves each one into its box.
  // Brightness runs from -100 to 100 and starts at 0.
  BrightnessTrackBar = Gauge("BrightnessTrackBar", -100, 100, 0, 20, 10, nullptr);
  QPushButton* button2 = Button("Button2", "&Apply Brightness", nullptr);
  BrightnessContrastBox =
      ParameterBox("BrightnessContrastBox", "&Brightness Adjustment", BrightnessTrackBar, button2);
  connect(button2, &QPushButton::clicked, this,
          [this] { Apply(TAdjustOp::Brightness, BrightnessTrackBar->value()); });
  // The session divides the gamma value by 100, so this range is 0.1 to 7.0 and the starting value
  // 100 gives a gamma of 1.0.
  GammaTrackBar = Gauge("GammaTrackBar", 10, 700, 100, 10, 35, nullptr);
  QPushButton* button7 = Button("Button7", "&Apply Gamma", nullptr);
  GammaBox = ParameterBox("GammaBox", "&Gamma Adjustment", GammaTrackBar, button7);
  connect(button7, &QPushButton::clicked, this, [this] { Apply(TAdjustOp::Gamma, GammaTrackBar->value()); });
  // An empty first page: no parameter box shows until one is asked for.
  ControlPanel->addWidget(new QWidget());
  ControlPanel->addWidget(BrightnessContrastBox);
  ControlPanel->addWidget(GammaBox);

  auto* preview = new QVBoxLayout(PreviewPanel);
  preview->setContentsMargins(7, 7, 7, 7);
  Display = new TNiceImageDisplay(PreviewPanel);
  Display->SetShrinkToFit(true);
  preview->addWidget(Display);

  // No file is loaded yet, so this reflects an empty session. showEvent runs it again once the
  // caller has set the callbacks.
  UpdateButtons();
}

TAdjustForm::~TAdjustForm() = default;

void TAdjustForm::SetMediaFile(const std::string& fileName) {
  {
    BusyScope busy;
    Session.Load(fileName);
  }
  ShowPicture();
}

void TAdjustForm::showEvent(QShowEvent* event) {
  TksEditPopup::showEvent(event);
  UpdateButtons();
  // The display is activated on the first show only. Before that, ShowPicture sets the picture
  // without redrawing.
  if (!Display->Active()) Display->Activate();
}

void TAdjustForm::ShowPicture() {
  Display->SetPicture(Session.Picture(), true);
  if (Display->Active()) Display->Redraw(true);
  UpdateButtons();
}

void TAdjustForm::UpdateButtons() {
  UndoButton->setEnabled(Session.CanUndo());
  OKButton->setEnabled(Session.CanReplaceOriginal());
  // The big view button shows only while OnBigView is set.
  BigViewButton->setVisible(static_cast<bool>(OnBigView));
}

void TAdjustForm::Apply(TAdjustOp op, int parameter) {
  {
    BusyScope busy;
    Session.Apply(op, parameter);
  }
  ShowPicture();
}

void TAdjustForm::UndoButtonClick() {
  {
    BusyScope busy;
    Session.Undo();
  }
  ShowPicture();
}

void TAdjustForm::ShowParameterBox(QWidget* box) {
  ControlPanel->setCurrentWidget(box);
}

void TAdjustForm::BigViewButtonClick() {
  if (OnBigView) OnBigView(Session.Picture());
}

bool TAdjustForm::SaveResult(const std::string& fileName) {
  // The BusyScope is destroyed before the handler runs, so the error appears with the normal
  // cursor. Exceptions not derived from Exception are not caught here.
  try {
    BusyScope busy;
    Session.SaveTo(fileName);
    return true;
  } catch (const Exception& e) {
    PrjMsgViewer().Error(e.Message());
    return false;
  }
}

void TAdjustForm::OKButtonClick() {
  // The button's enabled state is checked again here, since the click can arrive through other
  // routes.
  if (!Session.CanReplaceOriginal()) return;
  if (!PrjMsgViewer().Confirm(Session.ReplaceQuestion(), false, true)) return;
  // The file is written before OnOriginalReplaced runs, so the callback sees the new picture. A
  // refusal or a failed save returns with the dialog still open.
  if (!SaveResult(Session.FileName())) return;
  if (OnOriginalReplaced) OnOriginalReplaced();
  accept();
}

std::string TAdjustForm::DialogSaveFile(const std::string& suggested) const {
  // The save dialog opens in the folder of the loaded picture, because the suggested name keeps
  // that folder.
  return ChooseImageSaveFile(suggested, vl::tools::FolderOf(suggested));
}

void TAdjustForm::Button1Click() {
  const std::string suggested = Session.SuggestedCopyName();
  const std::string chosen = ChooseSaveFile ? ChooseSaveFile(suggested) : DialogSaveFile(suggested);
  // An empty name means the user cancelled and nothing is saved. After a successful copy the
  // dialog stays open.
  if (chosen.empty() || !SaveResult(chosen)) return;
  // The F5 notice appears only for a copy saved next to the original.
  if (vl::tools::FolderOf(chosen) == vl::tools::FolderOf(suggested))
    PrjMsgViewer().Info(kRefreshNotice, true);
}

void RegisterAdjustForm() {
  FormFactory().RegisterFormClass<TAdjustForm>("TAdjustForm");
}
