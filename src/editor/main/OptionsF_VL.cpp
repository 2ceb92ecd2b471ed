/*
 * Builds the Preferences dialog as three named pages under a tab bar inside a settings panel,
 * whose Restore and Snapshot bring back and store the states of the controls. The constructor
 * builds the pages and restores stored states; FormCreate then selects the first page, sets up the
 * built-in and the user's element styles, and fills combo boxes left without a selection. Showing
 * the dialog creates the styles editor on the user's styles and keeps a copy of them. done frees
 * the editor, then on OK snapshots the controls and writes the styles file, and otherwise puts
 * back the copy and the stored states.
 */
#include "editor/main/OptionsF_VL.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <filesystem>

#include "editor/base/Globals_Prj.h"
#include "editor/frame/EditStyles_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/gfx/Utils_VL.h"
#include "platform/widgets/kestroSettingsPanel.h"
#include "pool/kestroStrings.h"

namespace {

// Creates a named check box in the given layout and returns it; the object name is what lets the
// settings panel find its state.
QCheckBox* AddCheckBox(QWidget* parent, QLayout* layout, const char* name, const char* caption, bool checked,
                       const char* hint = nullptr) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  if (hint) box->setToolTip(hint);
  layout->addWidget(box);
  return box;
}

// The page and its tab are added at the same position, so a tab index is also the page index,
// which the currentChanged connection in the constructor relies on.
QWidget* AddPage(QStackedWidget* pages, QTabBar* tabs, const char* name, const char* caption) {
  auto* page = new QWidget(pages);
  page->setObjectName(name);
  pages->addWidget(page);
  tabs->addTab(caption);
  return page;
}

// Builds one default style with the given kind, font and wipe index; the kind is narrowed to a
// byte and the font colour is always 0.
std::unique_ptr<TElementStyle> Style(int kind, const char* font, int size, TFontStyles fontStyle, int wipe) {
  auto style = std::make_unique<TElementStyle>();
  style->ElementKind = static_cast<uint8_t>(kind);
  style->FontName = font;
  style->FontColor = 0;
  style->FontSize = size;
  style->FontStyle = fontStyle;
  style->WipeIdx = wipe;
  return style;
}

}  // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("OptionsForm");
  setWindowTitle("Preferences");
  resize(560, 520);

  auto* editLayout = new QVBoxLayout(EditPanel);
  editLayout->setContentsMargins(7, 7, 7, 7);
  // Controls built inside SavedPanel are the ones whose states Restore and Snapshot handle.
  SavedPanel = new TksSettingsPanel(EditPanel);
  SavedPanel->setObjectName("SavedPanel");
  SavedPanel->CompanyName = "kestro";
  SavedPanel->ProductName = "Vellumark";
  editLayout->addWidget(SavedPanel);

  // A tab bar over a named page stack rather than a tab widget: the settings panel only walks named
  // widgets, and a tab widget keeps its pages in an internal, unnamed-to-us container.
  auto* panelLayout = new QVBoxLayout(SavedPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  PageTabs = new QTabBar(SavedPanel);
  PageControl = new QStackedWidget(SavedPanel);
  PageControl->setObjectName("PageControl");
  panelLayout->addWidget(PageTabs);
  panelLayout->addWidget(PageControl, 1);
  // The tab bar alone drives which page the stack shows.
  connect(PageTabs, &QTabBar::currentChanged, PageControl, &QStackedWidget::setCurrentIndex);

  GeneralTabSheet = AddPage(PageControl, PageTabs, "GeneralTabSheet", "&General");
  BrowserTabSheet = AddPage(PageControl, PageTabs, "BrowserTabSheet", "&Browser");
  PreviewerTabSheet = AddPage(PageControl, PageTabs, "PreviewerTabSheet", "Slide &Previewer");
  BuildGeneralPage();
  BuildBrowserPage();
  BuildPreviewerPage();

  // Runs after every page exists, so stored states land on real controls and overwrite the states
  // set while building; those build-time states are the defaults when nothing is stored.
  SavedPanel->Restore();
  FormCreate();
}

TOptionsForm::~TOptionsForm() {
  FreeStylesEditor();
}

void TOptionsForm::BuildGeneralPage() {
  auto* layout = new QVBoxLayout(GeneralTabSheet);
  auto* group = new QGroupBox("Project Layout", GeneralTabSheet);
  group->setObjectName("ProjectLayoutGroupBox");
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addWidget(new QLabel("Max Rows", group));
  MaxRowsComboBox = new QComboBox(group);
  MaxRowsComboBox->setObjectName("MaxRowsComboBox");
  // GetMaxRows turns the selected index into a count through MaxRowsForIndex, so this item order
  // must match it.
  MaxRowsComboBox->addItems({"150", "100", "50", "25", "10", "7", "5", "Fit to width"});
  MaxRowsComboBox->setCurrentIndex(kMaxRowsItems - 1);
  groupLayout->addWidget(MaxRowsComboBox);
  layout->addWidget(group);
  LoadLastPrjAtStartupCheckBox = AddCheckBox(GeneralTabSheet, layout, "LoadLastPrjAtStartupCheckBox",
                                             "Automatically &load last project at startup.", true);
  AutoCreateEmptyPrjAtStartupCheckBox =
      AddCheckBox(GeneralTabSheet, layout, "AutoCreateEmptyPrjAtStartupCheckBox",
                  "Auto &create a new project at startup.", false);
  HideMenuesCheckBox = AddCheckBox(GeneralTabSheet, layout, "HideMenuesCheckBox",
                                   "Hide irrelevant menues while unfunctional.", true);
  LastPrjEdit = new QLineEdit(GeneralTabSheet);
  LastPrjEdit->setObjectName("LastPrjEdit");
  LastPrjEdit->hide();
  layout->addWidget(LastPrjEdit);
  // The styles editor lives here while the dialog is shown. Unnamed, so the settings panel leaves
  // the editor's own lists alone.
  StylesPanel = new QWidget(GeneralTabSheet);
  auto* stylesLayout = new QVBoxLayout(StylesPanel);
  stylesLayout->setContentsMargins(0, 0, 0, 0);
  // Stretch factor 1 gives the styles editor the page's remaining height.
  layout->addWidget(StylesPanel, 1);
}

void TOptionsForm::BuildBrowserPage() {
  auto* layout = new QVBoxLayout(BrowserTabSheet);
  auto* sizeRow = new QHBoxLayout();
  ThumbnailSizeRadioGroup = new QGroupBox("Thumbnail &size", BrowserTabSheet);
  ThumbnailSizeRadioGroup->setObjectName("ThumbnailSizeRadioGroup");
  auto* radios = new QVBoxLayout(ThumbnailSizeRadioGroup);
  const char* captions[] = {"&Small", "&Medium", "&Large"};
  // Radio index 0..2 is the choice index ThumbSizeForChoice and ChoiceForThumbSize use.
  for (int i = 0; i < 3; ++i) {
    sizeButtons_[i] = new QRadioButton(captions[i], ThumbnailSizeRadioGroup);
    radios->addWidget(sizeButtons_[i]);
    // Clicks only: the settings panel setting the group back must not rewrite the labels.
    connect(sizeButtons_[i], &QRadioButton::clicked, this, [this, i] { ThumbnailSizeChosen(i); });
  }
  // setChecked does not emit clicked, so this leaves the labels at 160 and 120.
  sizeButtons_[1]->setChecked(true);
  sizeRow->addWidget(ThumbnailSizeRadioGroup);
  auto* sizeBox = new QWidget(BrowserTabSheet);
  sizeBox->setObjectName("ThumbnailSizePanel");
  auto* sizeForm = new QFormLayout(sizeBox);
  // GetThumbnailSize parses these label texts, so the labels hold the chosen size rather than only
  // showing it.
  ThumbnailWidthLabel = new QLabel("160", sizeBox);
  ThumbnailWidthLabel->setObjectName("ThumbnailWidthLabel");
  ThumbnailHeightLabel = new QLabel("120", sizeBox);
  ThumbnailHeightLabel->setObjectName("ThumbnailHeightLabel");
  sizeForm->addRow("Width:", ThumbnailWidthLabel);
  sizeForm->addRow("Height:", ThumbnailHeightLabel);
  sizeRow->addWidget(sizeBox);
  auto* styleBox = new QWidget(BrowserTabSheet);
  styleBox->setObjectName("ThumbnailStylePanel");
  auto* styleForm = new QFormLayout(styleBox);
  ThumbnailStyleComboBox = new QComboBox(styleBox);
  ThumbnailStyleComboBox->setObjectName("ThumbnailStyleComboBox");
  // GetThumbnailStyle returns the selected index, so the order of these items is what the index
  // means.
  ThumbnailStyleComboBox->addItems({"Flat", "Scratched", "3 D", "None"});
  styleForm->addRow("Thumbnail Style", ThumbnailStyleComboBox);
  sizeRow->addWidget(styleBox);
  layout->addLayout(sizeRow);

  ShowWindowsAssociatedIconsCheckBox =
      AddCheckBox(BrowserTabSheet, layout, "ShowWindowsAssociatedIconsCheckBox",
                  "Show Windows associated &icons.", false);
  RealGfxInThumbnailsCheckBox = AddCheckBox(BrowserTabSheet, layout, "RealGfxInThumbnailsCheckBox",
                                            "Show real graphics in Complex Slide thumbnails.", true);
  ShowLoadProgressCheckBox =
      AddCheckBox(BrowserTabSheet, layout, "ShowLoadProgressCheckBox", "Show load progress.", true);
  // Hidden and disabled, so the user cannot change it; its state stays the build-time one or
  // whatever Restore brings back.
  ShowLoadProgressCheckBox->hide();
  ShowLoadProgressCheckBox->setEnabled(false);

  auto* folderGroup = new QGroupBox("Startup &folder", BrowserTabSheet);
  folderGroup->setObjectName("StartupFolderGroupBox");
  auto* folderRow = new QHBoxLayout(folderGroup);
  StartupFolderEdit = new QLineEdit(folderGroup);
  StartupFolderEdit->setObjectName("StartupFolderEdit");
  BrowseForStartupFolderButton = new QPushButton("...", folderGroup);
  BrowseForStartupFolderButton->setObjectName("BrowseForStartupFolderButton");
  connect(BrowseForStartupFolderButton, &QPushButton::clicked, this,
          [this] { BrowseForStartupFolderButtonClick(); });
  folderRow->addWidget(StartupFolderEdit, 1);
  folderRow->addWidget(BrowseForStartupFolderButton);
  layout->addWidget(folderGroup);
  // Named and placed on the page like the other boxes, so the settings panel handles it the same
  // way.
  SaveStartupFolderAtExitCheckBox = AddCheckBox(BrowserTabSheet, layout, "SaveStartupFolderAtExitCheckBox",
                                                "Save selected folder on e&xit.", true);
  AutoPreviewCheckBox = AddCheckBox(BrowserTabSheet, layout, "AutoPreviewCheckBox",
                                    "Auto show selected thumbnail in Preview Window.", false);
  FullscreenDefaultCheckBox =
      AddCheckBox(BrowserTabSheet, layout, "FullscreenDefaultCheckBox", "Fullscreen preview default.", true,
                  "If checked then double clicking will open preview window fullscreen.");
  EmbedCheckBox = AddCheckBox(BrowserTabSheet, layout, "EmbedCheckBox",
                              "Embed Preview Window in Main Window when closed.", true);
  layout->addStretch(1);
}

void TOptionsForm::BuildPreviewerPage() {
  auto* layout = new QVBoxLayout(PreviewerTabSheet);
  auto* note = new QLabel(
      "These options are the same as the ones in the menu, but when set here they are saved from time to "
      "time. ",
      PreviewerTabSheet);
  // Wrapping lets the note fit the page width.
  note->setWordWrap(true);
  layout->addWidget(note);
  QWidget* p = PreviewerTabSheet;
  QuitOnClickCheckBox = AddCheckBox(p, layout, "QuitOnClickCheckBox", "Quit on &click image", true);
  ShowMenuCheckBox = AddCheckBox(p, layout, "ShowMenuCheckBox", "&Menu Visible", true);
  TileCheckBox = AddCheckBox(p, layout, "TileCheckBox", "&Tile", false);
  CenterCheckBox = AddCheckBox(p, layout, "CenterCheckBox", "&Center", true);
  AutoEnableQnhancedZoomQualityCheckBox = AddCheckBox(p, layout, "AutoEnableQnhancedZoomQualityCheckBox",
                                                      "&Auto enable when zooming rectangle", true);
  EnhancedZoomQualityCheckBox =
      AddCheckBox(p, layout, "EnhancedZoomQualityCheckBox", "&Quality Enhancement", false);
  ShrinkToFitCheckBox = AddCheckBox(p, layout, "ShrinkToFitCheckBox", "&Shrink to Fit", true);
  EnlargeToFitCheckBox = AddCheckBox(p, layout, "EnlargeToFitCheckBox", "&Enlarge to Fit", false);
  DualViewCheckBox =
      AddCheckBox(p, layout, "DualViewCheckBox", "Dual View", false, "The previous image is also displayed.");
  UpdateFromActionsButton = new QPushButton("Update from current settings", p);
  UpdateFromActionsButton->setObjectName("UpdateFromActionsButton");
  connect(UpdateFromActionsButton, &QPushButton::clicked, this, [this] { UpdateFromActionsButtonClick(); });
  layout->addWidget(UpdateFromActionsButton, 0, Qt::AlignLeft);
  layout->addStretch(1);
}

void TOptionsForm::UpdateFromActionsButtonClick() {
  // Without previewer actions the boxes keep their states. Six boxes are copied; menu, auto-enable
  // and dual view are left as they are.
  const TViewerActions* actions = ViewerActions();
  if (actions == nullptr) return;
  EnlargeToFitCheckBox->setChecked(actions->EnlargeToFitAction->isChecked());
  ShrinkToFitCheckBox->setChecked(actions->ShrinkToFitAction->isChecked());
  CenterCheckBox->setChecked(actions->CenterAction->isChecked());
  TileCheckBox->setChecked(actions->TileAction->isChecked());
  QuitOnClickCheckBox->setChecked(actions->QuitOnClickAction->isChecked());
  EnhancedZoomQualityCheckBox->setChecked(actions->EnhanceAction->isChecked());
}

std::string TOptionsForm::PrefStylesFileName() {
  // The data folder may not exist yet; done creates it before saving to this path.
  return DataDir() + "/PrefsElementStyles.DAT";
}

void TOptionsForm::FormCreate() {
  // Selecting tab 0 also shows the General page through the tab bar's connection.
  PageTabs->setCurrentIndex(0);
  // Built-in styles exist for element kinds 1 to 3, and prefStyles_ points at them as its Parent;
  // defaultStyles_ must outlive prefStyles_ for that pointer to stay valid.
  defaultStyles_ = std::make_unique<TElementStyles>();
  defaultStyles_->SetStyle(1, Style(1, "Courier New", 40, {true, false, false, false}, 1));
  defaultStyles_->SetStyle(2, Style(2, "Times New Roman", 20, {}, 0));
  defaultStyles_->SetStyle(3, Style(3, "Arial", 30, {false, true, false, false}, 0));
  prefStyles_ = std::make_unique<TElementStyles>();
  prefStyles_->Parent = defaultStyles_.get();
  std::error_code error;
  // The error_code overload of exists returns false instead of throwing on an error, so a missing
  // or unreadable path leaves prefStyles_ empty over the defaults.
  if (std::filesystem::exists(PrefStylesFileName(), error)) prefStyles_->LoadFromFile(PrefStylesFileName());
  // A combo box left without a selection gets the first style and the row choice at index
  // kMaxRowsItems - 1.
  if (ThumbnailStyleComboBox->currentIndex() < 0) ThumbnailStyleComboBox->setCurrentIndex(0);
  if (MaxRowsComboBox->currentIndex() < 0) MaxRowsComboBox->setCurrentIndex(kMaxRowsItems - 1);
}

TThumbSize TOptionsForm::GetThumbnailSize() const {
  // Reads the size back from the label texts through ReadStoredThumbSize.
  return ReadStoredThumbSize(ThumbnailWidthLabel->text().toStdString(),
                             ThumbnailHeightLabel->text().toStdString());
}

void TOptionsForm::SetThumbnailSize(const TThumbSize& size) {
  ThumbnailWidthLabel->setText(QString::number(size.Width));
  ThumbnailHeightLabel->setText(QString::number(size.Height));
  // The labels take the size directly, and the radio group is matched to it through
  // ChoiceForThumbSize.
  TksSettingsPanel::SetRadioGroupIndex(ThumbnailSizeRadioGroup, ChoiceForThumbSize(size));
}

int TOptionsForm::GetThumbnailStyle() const {
  // No selection (-1) reads as style 0.
  return std::max(0, ThumbnailStyleComboBox->currentIndex());
}

int TOptionsForm::GetMaxRows() const {
  return MaxRowsForIndex(MaxRowsComboBox->currentIndex());
}

void TOptionsForm::ShowPage(QWidget* page) {
  const int index = PageControl->indexOf(page);
  // A page not in the stack gives -1 and is ignored.
  if (index >= 0) PageTabs->setCurrentIndex(index);
}

void TOptionsForm::ThumbnailSizeChosen(int index) {
  // Only a radio click reaches here; the labels take the size ThumbSizeForChoice gives for that
  // index 0..2.
  const TThumbSize size = ThumbSizeForChoice(index);
  ThumbnailWidthLabel->setText(QString::number(size.Width));
  ThumbnailHeightLabel->setText(QString::number(size.Height));
}

void TOptionsForm::BrowseForStartupFolderButtonClick() {
  // The edit's text is converted from display form, passed to BrowseForFolder as both the start
  // folder and the result, and written back converted to display form.
  std::string folder = vl::FromDisplayQString(StartupFolderEdit->text());
  TVLUtils::BrowseForFolder(folder, folder);
  StartupFolderEdit->setText(vl::ToDisplayQString(folder));
}

void TOptionsForm::showEvent(QShowEvent* event) {
  TksEditPopup::showEvent(event);
  // The editor is created only on the first show after construction or after done freed it, and
  // each such show takes a new copy of the user's styles for Cancel.
  if (stylesEditor_ == nullptr) {
    openedStyles_ = std::make_unique<TElementStyles>();
    openedStyles_->AssignFrom(*prefStyles_);
    stylesEditor_ = new TEditStylesForm(StylesPanel);
    StylesPanel->layout()->addWidget(stylesEditor_);
    // The editor works on prefStyles_ itself, so edits change the live user styles; openedStyles_
    // is what Cancel puts back.
    stylesEditor_->SetStyles(prefStyles_.get());
  }
  // Matches the radio group again to the size in the labels, which Restore may have changed since
  // the last show.
  TksSettingsPanel::SetRadioGroupIndex(ThumbnailSizeRadioGroup, ChoiceForThumbSize(GetThumbnailSize()));
}

void TOptionsForm::FreeStylesEditor() {
  // Deleting the editor also takes it out of StylesPanel; called from done and the destructor, so
  // the reset pointer stops a second delete.
  delete stylesEditor_;
  stylesEditor_ = nullptr;
}

void TOptionsForm::done(int result) {
  // Freed on both paths, so the next show builds a new editor and takes a new copy.
  FreeStylesEditor();
  if (result == QDialog::Accepted) {
    // Stores the controls' states; the data folder is created next, ignoring errors, so the styles
    // file can be written into it.
    SavedPanel->Snapshot();
    std::error_code error;
    std::filesystem::create_directories(DataDir(), error);
    prefStyles_->SaveToFile(PrefStylesFileName());
  } else {
    // The styles the dialog opened with, whatever the file holds (it may not exist yet, and a load
    // keeps the own styles it does not mention).
    if (openedStyles_) prefStyles_->AssignFrom(*openedStyles_);
    // Brings the controls back to their last stored states, undoing changes made while the dialog
    // was open.
    SavedPanel->Restore();
  }
  // No copy outlives the showing, so a later done without a new show leaves prefStyles_ as it is.
  openedStyles_.reset();
  TksEditPopup::done(result);
}
