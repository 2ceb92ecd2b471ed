/*
 * Builds the crop dialog: a left column of gauges, corner images, instructions and buttons, the
 * crop canvas beside it, and the OK, Save as Copy and Cancel buttons. The picture is loaded
 * through the image machine into the CropModel, which does the cropping, nudging and undo; the
 * form then refreshes the canvas, the result preview and the buttons' states. Each time the form
 * is shown a 100 ms timer steps the scale gauge down until the picture fits the canvas. Both saves
 * first check that the band covers the picture, cropping on request, and write at the quality read
 * at load.
 */
#include "editor/tools/CropF_VL.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "editor/base/CommandActions_VL.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/project/ImageSaveCommands_VL.h"
#include "editor/tools/CropCanvas_VL.h"
#include "editor/tools/CropCommandTable_VL.h"
#include "editor/tools/CropSizeF_VL.h"
#include "editor/tools/OriginalFile_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"

namespace {

const char* const kNotCoveredQuestion =
    "It seems the selected area does not exactly overlap the picture. Crop now and proceed current "
    "operation?";
const char* const kEmptyCropError =
    "The selection does not cover any part of the picture, so nothing was cropped.";
const char* const kRefreshNotice = "After you close the window, press F5 to update the display";

const char* const kInstructions[] = {"1. Use the rubberband to drag or",
                                     "resize the selection. The selection is",
                                     "lighter than the rest.",
                                     "1a. (use ctrl to resize symmetrically)",
                                     "2. If needed display the movable",
                                     "magnifier lens",
                                     "3. When done click [Close] and the",
                                     "area covered by the crop selection",
                                     "will be cut out."};

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QSlider* Gauge(const char* name, int minimum, int maximum, int position, QWidget* parent) {
  auto* gauge = new QSlider(Qt::Horizontal, parent);
  gauge->setObjectName(name);
  gauge->setRange(minimum, maximum);
  gauge->setValue(position);
  return gauge;
}

}  // namespace

TCropForm::TCropForm(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("CropForm");
  setSizeGripEnabled(true);
  resize(900, 640);
  // The picture gets the whole screen to be cut on; the size above is the one it is restored to.
  setWindowState(windowState() | Qt::WindowMaximized);

  auto* menuBar = new QMenuBar(this);
  // The menu bar goes into the dialog's own layout, above its other contents.
  layout()->setMenuBar(menuBar);
  QMenu* selectionMenu = menuBar->addMenu("Selection");

  auto* content = new QHBoxLayout(EditPanel);
  content->setContentsMargins(0, 0, 0, 0);
  auto* left = new QFrame(EditPanel);
  left->setObjectName("LeftPanel");
  left->setFixedWidth(200);
  content->addWidget(left);
  // The canvas edits Model directly and takes all the stretch, so the left column stays 200 wide.
  ImgView = new CropCanvas(Model, EditPanel);
  content->addWidget(ImgView, 1);

  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(0, 0, 4, 0);
  column->addWidget(new QLabel("Lense Magnification", left));
  // Starts at 25, the canvas's own default, so the lens opens at about 3.16 times.
  MagnMagnification = Gauge("MagnMagnification", 0, 50, 25, left);
  column->addWidget(MagnMagnification);
  column->addWidget(new QLabel("Corner Magnifications", left));
  auto* corners = new QGridLayout();
  const char* cornerNames[4] = {"TLMagnImage", "TRMagnImage", "BLMagnImage", "BRMagnImage"};
  for (int i = 0; i < 4; ++i) {
    CornerImages[i] = new QLabel(left);
    CornerImages[i]->setObjectName(cornerNames[i]);
    CornerImages[i]->setFixedSize(CropCanvas::kCornerImageSize, CropCanvas::kCornerImageSize);
    CornerImages[i]->setFrameShape(QFrame::Box);
    corners->addWidget(CornerImages[i], i / 2, i % 2);
  }
  column->addLayout(corners);
  column->addWidget(new QLabel("Scaling", left));
  // The scale gauge: 0 is 1:1, and every 100 steps is a factor of ten.
  GaugeBar4 = Gauge("GaugeBar4", -100, 100, 0, left);
  column->addWidget(GaugeBar4);
  InstructionsMemo = new QPlainTextEdit(left);
  InstructionsMemo->setObjectName("InstructionsMemo");
  InstructionsMemo->setReadOnly(true);
  for (const char* line : kInstructions) InstructionsMemo->appendPlainText(line);
  InstructionsMemo->moveCursor(QTextCursor::Start);
  column->addWidget(InstructionsMemo);
  ShowMagnifierCheckBox = new QCheckBox("Show Floating Magnifier", left);
  ShowMagnifierCheckBox->setObjectName("ShowMagnifierCheckBox");
  ShowMagnifierCheckBox->setToolTip(
      "Shows the magnifier lens. Select it, then drag it or move it with the keys.");
  column->addWidget(ShowMagnifierCheckBox);
  SelectMagnifierButton = Button("SelectMagnifierButton", "Select Magnifier", left);
  SelectRubberButton = Button("SelectRubberButton", "Select Rubberband", left);
  OneToOneButton = Button("OneToOneButton", "1:1", left);
  CropButton = Button("CropButton", "Crop", left);
  UndoButton = Button("UndoButton", "&Undo", left);
  BigViewButton = Button("BigViewButton", "View", left);
  // BigViewButton is left out here so that it sits below the result preview.
  for (QPushButton* b : {SelectMagnifierButton, SelectRubberButton, OneToOneButton, CropButton, UndoButton})
    column->addWidget(b);
  column->addWidget(new QLabel("Result", left));
  ResultPanel = new QFrame(left);
  ResultPanel->setObjectName("ResultPanel");
  ResultPanel->setFixedSize(190, 140);
  auto* resultLayout = new QVBoxLayout(ResultPanel);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  ResultDisplay = new TNiceImageDisplay(ResultPanel);
  ResultDisplay->SetQuality(true);
  ResultDisplay->SetShrinkToFit(true);
  ResultDisplay->hide();
  resultLayout->addWidget(ResultDisplay);
  column->addWidget(ResultPanel);
  column->addWidget(BigViewButton);

  // The three bottom buttons are placed by hand in the fixed-width button panel.
  ButtonAlignPanel->setFixedWidth(380);
  OKButton->setText("&OK (Replace Original)");
  OKButton->setGeometry(8, 8, 170, 25);
  SaveAsButton = Button("SaveAsButton", "Save as Copy", ButtonAlignPanel);
  SaveAsButton->setGeometry(183, 8, 110, 25);
  CancelButton->setGeometry(298, 8, 75, 25);
  // The base's OK would close the dialog; here it replaces the original first.
  QObject::disconnect(OKButton, &QPushButton::clicked, nullptr, nullptr);
  connect(OKButton, &QPushButton::clicked, this, [this] { ReplaceOriginalClick(); });
  connect(SaveAsButton, &QPushButton::clicked, this, [this] { SaveAsButtonClick(); });

  // What each nudge command does to the selected layer.
  struct Nudging {
    TCropCommandId id;
    NudgeKind kind;
    NudgeDirection direction;
  };
  using C = TCropCommandId;
  // Move kinds shift the layer by one picture pixel; Size kinds change width or height, Left and
  // Up shrinking it, Right and Down growing it.
  const Nudging nudges[] = {{C::MoveLeft, NudgeKind::Move, NudgeDirection::Left},
                            {C::MoveRight, NudgeKind::Move, NudgeDirection::Right},
                            {C::MoveUp, NudgeKind::Move, NudgeDirection::Up},
                            {C::MoveDown, NudgeKind::Move, NudgeDirection::Down},
                            {C::DecWidth, NudgeKind::Size, NudgeDirection::Left},
                            {C::IncWidth, NudgeKind::Size, NudgeDirection::Right},
                            {C::DecHeight, NudgeKind::Size, NudgeDirection::Up},
                            {C::IncHeight, NudgeKind::Size, NudgeDirection::Down}};
  const TCommandActions<TCropCommandId> commands(CropCommandTable(), this, TCommandHint::StatusTip);
  for (const Nudging& nudge : nudges) {
    QAction* action = commands.Action(nudge.id);
    // Each lambda captures its own row by value.
    connect(action, &QAction::triggered, this, [this, nudge] { Nudge(nudge.kind, nudge.direction); });
    // The keys work without the menu being opened.
    addAction(action);
  }
  SetRubberbandSizeAction = commands.Action(C::SetRubberbandSize);
  connect(SetRubberbandSizeAction, &QAction::triggered, this, [this] { SetRubberbandSizeActionExecute(); });
  // Menu order is the table order.
  selectionMenu->addActions(QList<QAction*>(commands.All().begin(), commands.All().end()));
  // Every command, the size dialog included, needs a selected layer; UpdateButtons turns them all
  // on or off together.
  layerActions_ = commands.All();

  // Drives the automatic shrink: showEvent starts it and ShrinkStep stops it once the picture
  // fits.
  Timer = new QTimer(this);
  Timer->setInterval(100);
  connect(Timer, &QTimer::timeout, this, [this] { ShrinkStep(); });

  // Position to scale: -100 gives 0.1, 0 gives 1, 100 gives 10; each change repaints the canvas.
  connect(GaugeBar4, &QSlider::valueChanged, this,
          [this](int position) { ImgView->SetScale(std::pow(10.0, position / 100.0)); });
  connect(MagnMagnification, &QSlider::valueChanged, ImgView, &CropCanvas::SetMagnification);
  // Position 0 is scale 1.
  connect(OneToOneButton, &QPushButton::clicked, this, [this] { GaugeBar4->setValue(0); });
  connect(CropButton, &QPushButton::clicked, this, [this] { CropButtonClick(); });
  connect(UndoButton, &QPushButton::clicked, this, [this] { UndoButtonClick(); });
  connect(BigViewButton, &QPushButton::clicked, this, [this] {
    if (ViewBitmap) ViewBitmap(Model.Picture());
  });
  connect(SelectMagnifierButton, &QPushButton::clicked, this, [this] {
    Model.Select(CropLayer::Lens);
    ImgView->update();
    UpdateButtons();
  });
  connect(SelectRubberButton, &QPushButton::clicked, this, [this] {
    Model.Select(CropLayer::Selection);
    ImgView->update();
    UpdateButtons();
  });
  // Showing the lens also selects it so the keys move it; hiding it hands the band back to the
  // selection.
  connect(ShowMagnifierCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
    ImgView->SetLensVisible(checked);
    Model.Select(checked ? CropLayer::Lens : CropLayer::Selection);
    UpdateButtons();
  });
  ImgView->OnBandChanged = [this] { UpdateButtons(); };
  // Corner images arrive on each paint, numbered in the same order as CornerImages.
  ImgView->OnCornerImage = [this](int corner, const QImage& image) {
    CornerImages[corner]->setPixmap(QPixmap::fromImage(image));
  };
  UpdateButtons();
}

// A failed load still yields the machine's error picture; loadFailed_ is what keeps that picture
// from being written over the file.
void TCropForm::LoadPicture(const std::string& fileName) {
  fileName_ = fileName;
  MakeBusy();
  TGfxMachine& gfx = GfxMachine();
  gfx.LoadFromFile(fileName);
  loadFailed_ = gfx.LoadFailed;
  // Saves are encoded later, after other users of the machine; keep the file's own quality now.
  quality_ = gfx.JpegQualityKnown ? gfx.JpegQuality : -1;
  std::unique_ptr<TInBitmap> picture = gfx.ExtractCurrent();
  MakeIdle();
  // A missing picture becomes an empty bitmap; SetPicture also drops the undo copy and resets the
  // selection to the whole picture.
  Model.SetPicture(picture ? vl::Bitmap32(*picture) : vl::Bitmap32());
  PictureChanged();
}

// Refreshes every view of Model's picture; called after load, crop and undo.
void TCropForm::PictureChanged() {
  ImgView->PictureChanged();
  ResultDisplay->SetPicture(Model.Picture(), true);
  // The display keeps its zoom across pictures; a smaller crop should fill the preview again.
  if (ResultDisplay->Active()) ResultDisplay->SetZoom(1.0);
  UpdateButtons();
}

void TCropForm::UpdateButtons() {
  const bool layerSelected = Model.Selected() != CropLayer::None;
  SelectMagnifierButton->setEnabled(ShowMagnifierCheckBox->isChecked());
  UndoButton->setEnabled(Model.CanUndo());
  CropButton->setEnabled(layerSelected);
  for (QAction* action : layerActions_) action->setEnabled(layerSelected);
  BigViewButton->setEnabled(static_cast<bool>(ViewBitmap));
  // Same condition as the guard at the top of ReplaceOriginalClick.
  OKButton->setEnabled(!loadFailed_ && !fileName_.empty());
}

// Each showing starts over: lens hidden, selection selected, and a fresh automatic shrink.
void TCropForm::showEvent(QShowEvent* event) {
  TksEditPopup::showEvent(event);
  ShowMagnifierCheckBox->setChecked(false);
  ImgView->SetLensVisible(false);
  Model.Select(CropLayer::Selection);
  UpdateButtons();
  // The preview is activated only on the first showing.
  if (!ResultDisplay->Active()) ResultDisplay->Activate();
  Timer->start();
  ImgView->setFocus();
}

// The end position is fixed on the first tick and kept in shrinkEnd_, so each tick lowers the
// gauge by one toward a fixed target. Example: a picture 2000 wide in a canvas 820 wide, from 0,
// ends at -40, where 2000 * 10^-0.4 is about 796, within 820 - 20; that takes 40 ticks, about four
// seconds.
bool TCropForm::ShrinkStep() {
  if (!shrinking_) {
    shrinkEnd_ = CropModel::AutoShrinkEnd(Model.Picture().Width(), ImgView->width(), GaugeBar4->value(),
                                          GaugeBar4->minimum());
    shrinking_ = true;
  }
  // A gauge already at or below the end stops the timer on the first tick.
  if (GaugeBar4->value() > shrinkEnd_) {
    GaugeBar4->setValue(GaugeBar4->value() - 1);
    return true;
  }
  shrinking_ = false;
  Timer->stop();
  return false;
}

// Model.Crop fails when the band misses the picture; the picture then stays as it was.
bool TCropForm::CropButtonClick() {
  if (!Model.Crop()) {
    PrjMsgViewer().Error(kEmptyCropError);
    return false;
  }
  PictureChanged();
  return true;
}

void TCropForm::UndoButtonClick() {
  // One undo level, so a second press has nothing to restore.
  if (Model.Undo()) PictureChanged();
}

void TCropForm::Nudge(NudgeKind kind, NudgeDirection direction) {
  // Nudges change no button state, so only the canvas repaints.
  if (Model.Nudge(kind, direction)) ImgView->update();
}

void TCropForm::SetRubberbandSizeActionExecute() {
  if (Model.Selected() == CropLayer::None) return;
  TEditRubberbandForm form;
  form.setWindowTitle("Set Rubberband Size");
  const CropRectF band = Model.BandRect();
  // Sizes are shown truncated to whole pixels; the model rejects a width or height under 1.
  form.WidthEdit->setValue(static_cast<int>(band.Width()));
  form.HeightEdit->setValue(static_cast<int>(band.Height()));
  if (form.exec() != QDialog::Accepted) return;
  Model.SetBandSize(form.WidthEdit->value(), form.HeightEdit->value());
  ImgView->update();
}

// After a yes the crop is done now and its result decides; a no or a failed crop stops the save.
bool TCropForm::CheckSelection() {
  if (Model.BandCoversPicture()) return true;
  if (!PrjMsgViewer().Confirm(kNotCoveredQuestion)) return false;
  return CropButtonClick();
}

bool TCropForm::SaveResult(const std::string& fileName) {
  try {
    TGfxMachine& gfx = GfxMachine();
    // The working picture is handed to the machine, then encoded at the quality kept at load, -1
    // when none was known.
    gfx.SetCurrentCopy(Model.Picture());
    // A crop writes the picture as the user sees it: no logo or other overlay.
    gfx.SaveToFile(fileName, true, quality_);
    return true;
  } catch (const Exception& e) {
    // Failures are reported here and turned into false, so callers only check the result.
    PrjMsgViewer().Error(e.Message());
    return false;
  }
}

// Each step can stop the replace: load state, band check (which may crop), the user's yes, then
// the write; only a successful write notifies and closes the dialog. A crop made during the check
// stays even if the user then declines.
void TCropForm::ReplaceOriginalClick() {
  if (loadFailed_ || fileName_.empty()) return;
  if (!CheckSelection()) return;
  if (!PrjMsgViewer().Confirm(vl::tools::ReplaceOriginalQuestion(fileName_))) return;
  if (!SaveResult(fileName_)) return;
  if (OnOriginalReplaced) OnOriginalReplaced();
  accept();
}

std::string TCropForm::ChooseSaveFile(const std::string& suggested) const {
  // The file chooser opens in the folder of the suggested name.
  return ChooseImageSaveFile(suggested, vl::tools::FolderOf(suggested));
}

void TCropForm::SaveAsButtonClick() {
  if (!CheckSelection()) return;
  // The suggestion is the original's path without its extension; an empty choice means the user
  // cancelled.
  const std::string chosen = ChooseSaveFile(vl::tools::WithoutExtension(fileName_));
  if (chosen.empty() || !SaveResult(chosen)) return;
  // The refresh notice appears only for a copy saved beside the original; the dialog stays open
  // after a copy.
  if (vl::tools::FolderOf(chosen) == vl::tools::FolderOf(fileName_))
    PrjMsgViewer().Info(kRefreshNotice, true);
}
