/*
 * Builds the wallpaper dialog and drives it through one history position: -1 previews the new
 * picture (the rendered thumbnail, a browsed file or no wallpaper), 0 the desktop's current
 * wallpaper, and k > 0 an older history picture. FormShow runs once, on the first show. It renders
 * the thumbnail into TempProducedFile, refreshes the history and reads the desktop before picking
 * the opening position. SetHistoryPosition updates the preview, the label that holds its file, the
 * caption and the buttons. On OK, that label's file goes through History.Commit to the desktop,
 * and the dialog closes only when no exception came back.
 */
#include "editor/tools/WallPaperF_VL.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/base/DataFolders_VL.h"
#include "editor/base/FormFactory_Prj.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "model/gfx/Utils_VL.h"
#include "pool/Exceptions.h"
#include "pool/ShownText.h"
#include "pool/kestroEssentials.h"

namespace {

const char* const kNoThumbnailNotice =
    "No thumbnail containing graphics selected. To set the wallpaper image to show a thumbnail's graphics, "
    "please cancel this dialog, select a thumbnail, and then try again.";

// A panel holding a display that fills it and shrinks pictures to fit.
QFrame* PicturePanel(const char* name, QWidget* parent, TNiceImageDisplay*& display) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setMinimumSize(160, 120);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(1, 1, 1, 1);
  display = new TNiceImageDisplay(panel);
  display->SetShrinkToFit(true);
  display->SetQuality(true);
  // Hidden until ShowPicture gets a file; UpdateButtons reads isHidden to decide whether the new
  // picture can be viewed.
  display->hide();
  layout->addWidget(display);
  return panel;
}

// Shows the file centred in the display; an empty name hides the display.
void ShowPicture(TNiceImageDisplay* display, const std::string& file) {
  if (file.empty()) {
    display->hide();
    return;
  }
  // The shared graphics machine decodes the file; when ExtractCurrent yields nothing, an empty
  // Bitmap32 is shown so the old picture does not linger.
  TGfxMachine& gfx = GfxMachine();
  gfx.LoadFromFile(file);
  const std::unique_ptr<TInBitmap> picture = gfx.ExtractCurrent();
  display->SetPicture(picture ? *picture : vl::Bitmap32(), true);
  if (display->Active()) {
    display->show();
    display->Redraw(true);
  } else {
    display->Activate();
  }
}

}  // namespace

TWallPaperForm::TWallPaperForm(std::unique_ptr<vl::IDesktopWallpaper> desktop,
                               WallpaperThumbnailRenderer renderer, QWidget* parent)
    : TksEditPopup(parent),
      History(HistoryFolder()),
      desktop_(std::move(desktop)),
      renderer_(std::move(renderer)) {
  setObjectName("WallPaperForm");
  resize(560, 520);
  auto* column = new QVBoxLayout(EditPanel);
  column->setContentsMargins(0, 0, 0, 0);

  column->addWidget(new QLabel("Current Wallpaper Filename", EditPanel));
  CurrFileNameLabel = new QLabel(EditPanel);
  CurrFileNameLabel->setObjectName("CurrFileNameLabel");
  CurrFileNameLabel->setTextFormat(Qt::PlainText);
  column->addWidget(CurrFileNameLabel);
  NewImageFileNameLabel = new QLabel(EditPanel);
  NewImageFileNameLabel->setObjectName("NewImageFileNameLabel");
  NewImageFileNameLabel->setTextFormat(Qt::PlainText);
  NewImageFileNameLabel->hide();
  column->addWidget(new QLabel("New Wallpaper Source", EditPanel));
  auto* sourceRow = new QHBoxLayout();
  ComboBox1 = new QComboBox(EditPanel);
  ComboBox1->setObjectName("ComboBox1");
  // The item order must match the Source enum: index 0 is the blank NoSource item, and
  // ComboBox1Change and UpdateButtons compare against these indices.
  ComboBox1->addItems({"", "Graphics from selected thumbnail", "Browse for file", "No wallpaper"});
  sourceRow->addWidget(ComboBox1, 1);
  BrowseButton = new QPushButton("&Browse...", EditPanel);
  BrowseButton->setObjectName("BrowseButton");
  BrowseButton->setToolTip("Browse for an image file to use");
  sourceRow->addWidget(BrowseButton);
  column->addLayout(sourceRow);

  auto* display = new QGroupBox("Picture Display", EditPanel);
  display->setObjectName("RadioGroup1");
  auto* displayRow = new QHBoxLayout(display);
  RadioGroup1 = new QButtonGroup(this);
  const char* styles[] = {"&Center", "&Tile ", "&Stretch"};
  // Button ids 0 to 2 are the style values: ReadCurrentWallpaper checks the button whose id is the
  // desktop's style, and WallpaperOKClick casts the checked id back.
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(styles[i], display);
    RadioGroup1->addButton(radio, i);
    displayRow->addWidget(radio);
  }
  column->addWidget(display);

  auto* pictures = new QHBoxLayout();
  auto* history = new QGroupBox("History and Preview", EditPanel);
  auto* historyGrid = new QGridLayout(history);
  historyGrid->addWidget(new QLabel("This will be the wallpaper after you click [OK].", history), 0, 0, 1, 3);
  RevertButton = new QPushButton("<", history);
  RevertButton->setObjectName("RevertButton");
  RevertButton->setToolTip("Revert");
  ForwardButton = new QPushButton(">", history);
  ForwardButton->setObjectName("ForwardButton");
  ForwardButton->setToolTip("Forward");
  HistoryCaption = new QLabel(history);
  HistoryCaption->setObjectName("HistoryCaption");
  HistoryCaption->setAlignment(Qt::AlignCenter);
  historyGrid->addWidget(RevertButton, 1, 0);
  historyGrid->addWidget(HistoryCaption, 1, 1);
  historyGrid->addWidget(ForwardButton, 1, 2);
  Panel2 = PicturePanel("Panel2", history, NewDisplay);
  historyGrid->addWidget(Panel2, 2, 0, 1, 3);
  ViewNewButton = new QPushButton("View Full Screen", history);
  ViewNewButton->setObjectName("ViewNewButton");
  historyGrid->addWidget(ViewNewButton, 3, 0, 1, 3);
  pictures->addWidget(history);

  auto* current = new QGroupBox("Current Wallpaper Image", EditPanel);
  auto* currentColumn = new QVBoxLayout(current);
  Panel1 = PicturePanel("Panel1", current, CurrentDisplay);
  currentColumn->addWidget(Panel1, 1);
  ViewCurrentButton = new QPushButton("View Full Screen", current);
  ViewCurrentButton->setObjectName("ViewCurrentButton");
  currentColumn->addWidget(ViewCurrentButton);
  pictures->addWidget(current);
  column->addLayout(pictures, 1);

  // Every receiver of OK's click is dropped first so only WallpaperOKClick reacts, and it calls
  // accept only after the wallpaper was applied.
  QObject::disconnect(OKButton, &QPushButton::clicked, nullptr, nullptr);
  connect(OKButton, &QPushButton::clicked, this, [this] { WallpaperOKClick(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(ForwardButton, &QPushButton::clicked, this, [this] { ForwardButtonClick(); });
  connect(RevertButton, &QPushButton::clicked, this, [this] { RevertButtonClick(); });
  // Both view buttons read their label at click time, so they follow whatever SetHistoryPosition
  // or ReadCurrentWallpaper last set.
  connect(ViewNewButton, &QPushButton::clicked, this,
          [this] { View(NewImageFileNameLabel->text().toStdString()); });
  connect(ViewCurrentButton, &QPushButton::clicked, this,
          [this] { View(CurrFileNameLabel->text().toStdString()); });
}

std::string TWallPaperForm::TempProducedFile() {
  return ksEssentials().TempDir() + "TempProduced.bmp";
}

std::string TWallPaperForm::HistoryFolder() {
  return WritableRoot() + "/Windows Wallpapers";
}

void TWallPaperForm::showEvent(QShowEvent* event) {
  TksEditPopup::showEvent(event);
  // Later shows keep the dialog's state; the thumbnail is rendered and the position set only once.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TWallPaperForm::FormShow() {
  // Signals are blocked while the combo moves to FromThumbnail, so ComboBox1Change does not render
  // the thumbnail a second time.
  if (renderer_ && renderer_(TempProducedFile())) {
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->setCurrentIndex(FromThumbnail);
    NewFile = TempProducedFile();
  }
  // The history and the current wallpaper are read before the position is set, because
  // SetHistoryPosition uses the current label and UpdateButtons uses History.Count().
  History.Refresh();
  ReadCurrentWallpaper();
  // A rendered thumbnail opens on the new picture (-1); otherwise the dialog opens on the current
  // wallpaper (0).
  SetHistoryPosition(NewFile.empty() ? 0 : -1);
}

void TWallPaperForm::ReadCurrentWallpaper() {
  const std::string file = desktop_->CurrentFile();
  CurrFileNameLabel->setText(vl::ShownQString(file));
  ShowPicture(CurrentDisplay, file);
  // A style without a matching button leaves the radio buttons as they are.
  if (QAbstractButton* style = RadioGroup1->button(static_cast<int>(desktop_->CurrentStyle())))
    style->setChecked(true);
}

void TWallPaperForm::ShowNewPicture(const std::string& file) {
  ShowPicture(NewDisplay, file);
  // This label is what View and WallpaperOKClick take as the picture to use.
  NewImageFileNameLabel->setText(vl::ShownQString(file));
}

void TWallPaperForm::SetHistoryPosition(int position) {
  HistoryPosition = position;
  if (position < 0) {
    ShowNewPicture(NewFile);
    // NewFile can still hold an earlier pick while No wallpaper is chosen, so the preview is
    // hidden, which also turns its view button off.
    if (ComboBox1->currentIndex() == NoWallpaper) NewDisplay->hide();
  } else if (position > 0) {
    ShowNewPicture(History.FileAt(position));
  } else {
    // Position 0 previews the desktop's current file, read back from its label.
    ShowNewPicture(CurrFileNameLabel->text().toStdString());
  }
  HistoryCaption->setText(QString::fromStdString(TWallpaperHistory::PositionCaption(position)));
  UpdateButtons();
}

void TWallPaperForm::UpdateButtons() {
  // Forward reaches -1 only while NewFile is set, else it stops at 0; Revert stops at Count()-1.
  // With 3 history pictures and no new file, positions run 0 to 2.
  ForwardButton->setEnabled(HistoryPosition > LowerLimit());
  RevertButton->setEnabled(HistoryPosition < History.Count() - 1);
  BrowseButton->setEnabled(ComboBox1->currentIndex() == FromFile);
  ViewNewButton->setEnabled(ViewBitmap && !NewDisplay->isHidden() &&
                            !NewImageFileNameLabel->text().isEmpty());
  ViewCurrentButton->setEnabled(ViewBitmap && !CurrFileNameLabel->text().isEmpty());
}

void TWallPaperForm::ComboBox1Change() {
  switch (ComboBox1->currentIndex()) {
    case FromThumbnail:
      if (renderer_ && renderer_(TempProducedFile())) {
        NewFile = TempProducedFile();
        SetHistoryPosition(-1);
      } else {
        PrjMsgViewer().Info(kNoThumbnailNotice);
        // The blank item then lands in the default case, showing the current wallpaper.
        ComboBox1->setCurrentIndex(NoSource);  // runs this handler again for the blank item
      }
      break;
    case NoWallpaper:
      SetHistoryPosition(-1);
      break;
    default:
      // The blank item and Browse for file show the current wallpaper until a file is actually
      // browsed.
      SetHistoryPosition(0);
      break;
  }
  UpdateButtons();
}

void TWallPaperForm::BrowseButtonClick() {
  std::string chosen;
  // An empty result is a cancelled choice: NewFile and the position stay as they were.
  TVLUtils::ChooseFile("", "", chosen);
  if (chosen.empty()) return;
  NewFile = chosen;
  SetHistoryPosition(-1);
}

void TWallPaperForm::WallpaperOKClick() {
  if (!desktop_->Available()) {
    PrjMsgViewer().Error(vl::kWallpaperUnsupported);
    return;
  }
  const int checked = RadioGroup1->checkedId();
  // With no radio checked, style 0, the first button, is used.
  const auto style = static_cast<vl::WallpaperStyle>(checked < 0 ? 0 : checked);
  try {
    // Clearing the wallpaper needs both the new-picture position and No wallpaper; the empty name
    // then goes straight to the desktop without touching the history.
    const bool none = HistoryPosition == -1 && ComboBox1->currentIndex() == NoWallpaper;
    // Commit hands apply the label text itself for position 0 or an empty label, and otherwise the
    // new numbered copy in the history folder.
    const auto apply = [&](const std::string& file) { desktop_->Apply(file, style); };
    if (none)
      apply("");
    else
      History.Commit(NewImageFileNameLabel->text().toStdString(), HistoryPosition, apply);
  } catch (const Exception& e) {
    // A failed copy or a refusal by the desktop keeps the dialog open, showing the exception's
    // message.
    PrjMsgViewer().Error(e.Message());
    return;
  }
  accept();
}

void TWallPaperForm::View(const std::string& file) {
  if (!ViewBitmap || file.empty()) return;
  TGfxMachine& gfx = GfxMachine();
  gfx.LoadFromFile(file);
  if (const std::unique_ptr<TInBitmap> picture = gfx.ExtractCurrent()) ViewBitmap(*picture);
}

void RegisterWallPaperForm(TFormFactory& factory, WallpaperThumbnailRenderer renderer) {
  // Each form the factory makes gets its own system desktop object and a copy of the renderer.
  factory.RegisterFormClass("TWallPaperForm", [renderer] {
    return std::unique_ptr<QWidget>(new TWallPaperForm(vl::SystemDesktopWallpaper(), renderer));
  });
}
