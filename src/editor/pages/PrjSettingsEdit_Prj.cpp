#include "editor/pages/PrjSettingsEdit_Prj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

#include "editor/frame/TransitionsPreviewF_Prj.h"
#include "editor/pages/FrameSizeChoice_VL.h"
#include "editor/pages/PageBinders_VL.h"
#include "editor/pages/PrjSettingsPreviews_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/gfx/Utils_VL.h"
#include "platform/widgets/RecordBinders.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "platform/widgets/kestroDBAware.h"
#include "pool/DialogService.h"
#include "pool/ShownText.h"

namespace {

using vl::pages::TPrjSettingsTable;

// Sizes and margins in pixels; more than this is no sensible frame.
constexpr int kMaxPixels = 20000;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Each control gets an object name built from its field plus a suffix. For example, the field
// "Loop" gives "LoopCheckBox".
QCheckBox* BoundCheckBox(const QString& caption, const char* field, vl::RecordBuffer& table,
                         QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString(field) + "CheckBox");
  new vl::CheckBoxBinder(box, &table, field);
  return box;
}

// The caller gives the range. QSpinBox clamps any value outside it.
QSpinBox* BoundSpinBox(const char* field, int minimum, int maximum, vl::RecordBuffer& table,
                       QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString(field) + "Edit");
  spin->setRange(minimum, maximum);
  new vl::SpinBoxBinder(spin, &table, field);
  return spin;
}

// Track bars and colour controls bind themselves through SetDataField and SetDataSource, with no
// separate binder object.
TksDBTrackBar* BoundTrackBar(const char* field, vl::RecordBuffer& table, QWidget* parent) {
  auto* bar = new TksDBTrackBar(parent);
  bar->setObjectName(QString(field) + "TrackBar");
  bar->setOrientation(Qt::Horizontal);
  bar->SetDataField(field);
  bar->SetDataSource(&table);
  return bar;
}

TksDBColor* BoundColor(const char* field, vl::RecordBuffer& table, QWidget* parent) {
  auto* color = new TksDBColor(parent);
  color->setObjectName(QString(field) + "Color");
  color->SetDataField(field);
  color->SetDataSource(&table);
  return color;
}

// SetRows runs at once, so the combo shows the field's current value among the rows. The optional
// out-parameter hands back the binder, so the caller can replace the rows later. Only the
// transition combo asks for it.
QComboBox* LookupCombo(const char* field, const TLookupTable& rows, vl::RecordBuffer& table, QWidget* parent,
                       vl::LookupComboBinder** binder = nullptr) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString(field) + "Combo");
  auto* created = new vl::LookupComboBinder(combo, &table, field);
  created->SetRows(rows);
  if (binder) *binder = created;
  return combo;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// A fixed-size panel that a picture display fills.
QWidget* PreviewPanel(const QString& name, int width, int height, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedSize(width, height);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  return panel;
}

// The field names are built from prefix and side. For example, "Logo" and "Top" give
// "LogoTopMargin", edited within 0 to kMaxPixels.
void AddMargins(QFormLayout* form, const char* prefix, vl::RecordBuffer& table, QWidget* parent) {
  for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
    const std::string field = std::string(prefix) + side + "Margin";
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(Q(field) + "Edit");
    spin->setRange(0, kMaxPixels);
    new vl::SpinBoxBinder(spin, &table, field);
    form->addRow(QString("%1 Margin").arg(side), spin);
  }
}

}  // namespace

// The sample picture is taken, in order, from the given picture, then from the preview form's
// default when that hook is set. If these give nothing, it is a plain 40×285 fill. Both previews
// need a non-empty sample: the logo render returns early on an empty one, and the auto-text
// background is cut from it.
TEditPrjSettings::TEditPrjSettings(const QImage& sidePicture, QWidget* parent) : TksEditPopup(parent) {
  setObjectName("EditPrjSettings");
  setWindowTitle("Edit Project Settings");
  if (!sidePicture.isNull())
    samplePicture_ = vl::Bitmap32::FromQImage(sidePicture);
  else if (TTransitionsPreviewForm::DefaultSidePicture)
    samplePicture_ = TTransitionsPreviewForm::DefaultSidePicture();
  if (samplePicture_.Empty()) samplePicture_ = vl::Bitmap32(40, 285, vl::Color32FromTColor(0x808080));

  pageControl_ = new QTabWidget(EditPanel);
  pageControl_->setObjectName("PageControl");
  pageControl_->addTab(BuildSettingsTab(), "Settings");
  pageControl_->addTab(BuildReplayerTab(), "Replayer");
  pageControl_->addTab(BuildSpecialTab(), "Replayer Special Settings");
  pageControl_->addTab(BuildAutoTextTab(), "Auto Texting");
  pageControl_->addTab(BuildLogoTab(), "Copyright Logo");
  // A display laid out on a hidden tab keeps the zoom it had there: the shown tab's start again at 1:1
  // and shrink to fit their panels.
  connect(pageControl_, &QTabWidget::currentChanged, this, [this] {
    // After the tab's own layout has run.
    QTimer::singleShot(0, this, [this] {
      // Only visible displays are reset. The null checks are needed because displays exist only
      // after a render and are freed on hide.
      for (TNiceImageDisplay* display : {autoTextPreview_, logoImageDisplay_, logoMaskDisplay_, logoPreview_})
        if (display && display->isVisible()) display->SetZoom(1.0);
    });
  });
  auto* editLayout = new QVBoxLayout(EditPanel);
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->addWidget(pageControl_);
  resize(640, 520);

  // Calling start on a running single-shot timer restarts it. So several table changes in one turn
  // of the event loop give a single render.
  autoTextTimer_ = new QTimer(this);
  autoTextTimer_->setSingleShot(true);
  autoTextTimer_->setInterval(0);
  connect(autoTextTimer_, &QTimer::timeout, this, [this] { RenderAutoTextPreview(); });
  logoTimer_ = new QTimer(this);
  logoTimer_->setSingleShot(true);
  logoTimer_->setInterval(0);
  connect(logoTimer_, &QTimer::timeout, this, [this] {
    // A change of placement only renders again. A change of file first reloads the pictures, and
    // LoadLogoPictures resets the flag.
    if (logoFilesChanged_) LoadLogoPictures();
    RenderLogoPreview();
  });

  // Opens the preview with the table's group and wipe. On confirm, an entry the choice leaves
  // empty keeps its old value. On cancel it returns false and leaves group and wipe as they were.
  PreviewTransitions = [this](TPropValueList& parent, const std::string& caption, int& group, int& wipe) {
    const std::optional<TTransitionChoice> chosen =
        TTransitionsPreviewForm::Choose(this, TTransitionsPreviewForm::PlainCaption(Q(caption)), 2, &parent,
                                        "", TTransitionChoice{group, wipe, false});
    if (!chosen) return false;
    group = chosen->WipeGroupIdx.value_or(group);
    wipe = chosen->WipeIdx.value_or(wipe);
    return true;
  };
  // When no viewer actions are available, View does nothing.
  ViewBitmap = [](const vl::Bitmap32& picture) {
    if (TViewerActions* viewer = ViewerActions()) viewer->ViewBitmap(picture);
  };
  // These callbacks reach the parts that no binder covers: the frame size combo, the transition
  // rows and the two preview timers.
  table_.OnFrameSizeChanged = [this] { ShowFrameSizeItem(); };
  // wipeBinder_ is set by BuildSpecialTab. The null check guards any call that comes before it is
  // set.
  table_.OnWipesChanged = [this] {
    if (wipeBinder_) wipeBinder_->SetRows(table_.Wipes());
  };
  table_.OnAutoTextChanged = [this] { autoTextTimer_->start(); };
  table_.OnLogoChanged = [this] { logoTimer_->start(); };
  table_.OnLogoFilesChanged = [this] {
    logoFilesChanged_ = true;
    logoTimer_->start();
  };
}

TEditPrjSettings::~TEditPrjSettings() {
  // The binders go with their controls; they must not hear of the table's last changes.
  table_.OnFrameSizeChanged = nullptr;
  table_.OnWipesChanged = nullptr;
  table_.OnAutoTextChanged = nullptr;
  table_.OnLogoChanged = nullptr;
  table_.OnLogoFilesChanged = nullptr;
}

// The frame size combo has no binder. A pick calls ChooseFrameSize, and the table answers through
// OnFrameSizeChanged, which sets the shown item and shows the note when the table reports a
// change.
QWidget* TEditPrjSettings::BuildSettingsTab() {
  auto* tab = new QWidget;
  tab->setObjectName("SettingsTab");
  vl::RecordBuffer& t = table_.DataSet();
  auto* layout = new QVBoxLayout(tab);

  auto* sizeGroup = new QGroupBox("Frame Size", tab);
  sizeGroup->setObjectName("FrameSizeGroupBox");
  auto* sizeForm = new QFormLayout(sizeGroup);
  frameSizeCombo_ = new QComboBox(sizeGroup);
  frameSizeCombo_->setObjectName("FrameSizeCombo");
  for (const std::string& item : vl::pages::FrameSizeItems()) frameSizeCombo_->addItem(Q(item));
  // Qt emits activated only for user picks, so setting the index in ShowFrameSizeItem does not
  // call ChooseFrameSize again.
  connect(frameSizeCombo_, &QComboBox::activated, this, [this](int item) { table_.ChooseFrameSize(item); });
  sizeForm->addRow(frameSizeCombo_);
  sizeForm->addRow("Width", BoundSpinBox("FrameWidth", 0, kMaxPixels, t, sizeGroup));
  sizeForm->addRow("Height", BoundSpinBox("FrameHeight", 0, kMaxPixels, t, sizeGroup));
  sizeForm->addRow(
      BoundCheckBox("Use the global slide show setting (inherit)", "InheritFrameSize", t, sizeGroup));
  frameSizeNoteLabel_ = new QLabel(
      "Existing complex slides keep their own frame size: they show centred in the new frame.", sizeGroup);
  frameSizeNoteLabel_->setObjectName("FrameSizeNoteLabel");
  frameSizeNoteLabel_->setWordWrap(true);
  frameSizeNoteLabel_->hide();
  sizeForm->addRow(frameSizeNoteLabel_);
  layout->addWidget(sizeGroup);

  auto* colors = new QFormLayout;
  auto* frameColor = new QHBoxLayout;
  frameColor->addWidget(BoundColor("FrameColor", t, tab));
  frameColor->addWidget(
      new QLabel("- visible only if the computer's screen size is bigger than the frame size", tab));
  colors->addRow("Frame Border Color", frameColor);
  auto* bkgColor = new QHBoxLayout;
  bkgColor->addWidget(BoundColor("BkgColor", t, tab));
  bkgColor->addWidget(new QLabel("- visible only if the image is smaller than the frame", tab));
  colors->addRow("Frame Background Color", bkgColor);
  layout->addLayout(colors);
  layout->addStretch();
  return tab;
}

QWidget* TEditPrjSettings::BuildReplayerTab() {
  auto* tab = new QWidget;
  tab->setObjectName("ReplayerTab");
  vl::RecordBuffer& t = table_.DataSet();
  auto* layout = new QVBoxLayout(tab);

  auto* timeOut = new QGroupBox("Auto Advance to Next Slide (Time Out)", tab);
  timeOut->setObjectName("TimeOutGroupBox");
  auto* timeOutForm = new QFormLayout(timeOut);
  timeOutForm->addRow(BoundCheckBox("Enabled", "UseTimeOut", t, timeOut));
  timeOutForm->addRow("Seconds between slides", BoundSpinBox("TimeOutSecs", 0, 99999, t, timeOut));
  timeOutForm->addRow(BoundCheckBox("Wait for audio to finish", "WaitForNarration", t, timeOut));
  timeOutForm->addRow(BoundCheckBox("Include transition time", "IncludeWipeTime", t, timeOut));
  layout->addWidget(timeOut);
  layout->addWidget(BoundCheckBox("&Respond to keyboard and mouse", "UseClicks", t, tab));
  layout->addWidget(BoundCheckBox("&Loop show (repeat infinite)", "Loop", t, tab));

  auto* splashLabel = new QLabel("Start screen - text (text on splash screen with Vellumark logo)", tab);
  layout->addWidget(splashLabel);
  auto* splash = new QPlainTextEdit(tab);
  splash->setObjectName("SplashNoteMemo");
  // The replayer keeps its start screen up long enough to read a text: say so where the text is typed.
  const QString splashHint =
      "With a text, the start screen stays 17 seconds instead of 2 (a click starts the show).";
  splashLabel->setToolTip(splashHint);
  splash->setToolTip(splashHint);
  // This is vl::MemoBinder from PageBinders_VL.h, which stores the text with the line breaks the
  // memo gives.
  new vl::MemoBinder(splash, &t, "SplashNote");
  layout->addWidget(splash);

  auto* advanced = new QGroupBox("Advanced", tab);
  advanced->setObjectName("AdvancedGroupBox");
  auto* advancedLayout = new QVBoxLayout(advanced);
  advancedLayout->addWidget(BoundCheckBox("Disable Print functionality", "DisablePrint", t, advanced));
  advancedLayout->addWidget(
      BoundCheckBox("Disable 'Save Slide Image' functionality", "DisableSave", t, advanced));
  layout->addWidget(advanced);
  return tab;
}

QWidget* TEditPrjSettings::BuildSpecialTab() {
  auto* tab = new QWidget;
  tab->setObjectName("SpecialTab");
  vl::RecordBuffer& t = table_.DataSet();
  auto* layout = new QVBoxLayout(tab);

  auto* wipes = new QFormLayout;
  wipes->addRow("Transition &Group", LookupCombo("WipeGroupIdx", table_.WipeGroups(), t, tab));
  // The transition combo's binder is kept in wipeBinder_. Its rows are then replaced on each load
  // and whenever the table refills the entries for another group.
  wipes->addRow("&Transition", LookupCombo("WipeIdx", table_.Wipes(), t, tab, &wipeBinder_));
  previewTransitionsButton_ = Button("Preview Transitions", "PreviewTransitionsButton", tab);
  connect(previewTransitionsButton_, &QPushButton::clicked, this, [this] { PreviewTransitionsClick(); });
  wipes->addRow(previewTransitionsButton_);
  auto* note = new QLabel(
      "Use the menu \"Thumbnail > Settings...\" to specify transitions individually for each slide.", tab);
  note->setWordWrap(true);
  wipes->addRow(note);
  layout->addLayout(wipes);

  auto* scaling = new QGroupBox("Frame Size Scaling", tab);
  auto* scalingLayout = new QVBoxLayout(scaling);
  scalingLayout->addWidget(BoundCheckBox(
      "Enlarge frame, including graphics, to fit screen (only Image Slides). ", "EnlargeToFit", t, scaling));
  scalingLayout->addWidget(
      BoundCheckBox("Shrink frame to fit screen (only Image Slides)", "ShrinkToFit", t, scaling));
  layout->addWidget(scaling);

  auto* seed = new QHBoxLayout;
  seed->addWidget(new QLabel("Random Sequence Number", tab));
  // The seed takes the full int range. "New" asks the table for a new seed.
  seed->addWidget(BoundSpinBox("RandSeed", INT_MIN, INT_MAX, t, tab));
  auto* newSeed = Button("New", "NewRandSeedButton", tab);
  connect(newSeed, &QPushButton::clicked, this, [this] { table_.NewRandSeed(); });
  seed->addWidget(newSeed);
  layout->addLayout(seed);

  auto* audio = new QGroupBox("Audio", tab);
  audio->setObjectName("AudioGroupBox");
  auto* audioForm = new QFormLayout(audio);
  audioForm->addRow("Fade out previous - duration (secs)",
                    BoundSpinBox("FadeOutPreviousDurationSecs", 0, 999, t, audio));
  audioForm->addRow(new QLabel("If second channel is used:", audio));
  audioForm->addRow(BoundCheckBox("Pause main channel   or", "PauseMainChanneOn", t, audio));
  audioForm->addRow("Lower main channel volume percent",
                    BoundSpinBox("LowerMainChannelVolumePercent", 0, 100, t, audio));
  layout->addWidget(audio);
  layout->addStretch();
  return tab;
}

QWidget* TEditPrjSettings::BuildAutoTextTab() {
  auto* tab = new QWidget;
  tab->setObjectName("AutoTextTab");
  vl::RecordBuffer& t = table_.DataSet();
  auto* layout = new QHBoxLayout(tab);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);

  QCheckBox* enabled = BoundCheckBox("Enabled", "ShowTextInImageSlides", t, tab);
  enabled->setToolTip("Show Caption text from Slide Properties dialog in the replayer (only Image Slides)");
  left->addWidget(enabled);
  auto* font = new QHBoxLayout;
  auto* setFont = Button("Set &Font...", "SetFontButton", tab);
  connect(setFont, &QPushButton::clicked, this, [this] { SetFont(); });
  font->addWidget(setFont);
  auto* fontColor = Button("Font &Color...", "FontColorButton", tab);
  connect(fontColor, &QPushButton::clicked, this, [this] { PickFontColor(); });
  font->addWidget(fontColor);
  // The label shows SampleFont and SampleFontColor. These are table members, not fields, so no
  // binder updates the label, and ShowSampleFont is called after each change.
  fontSampleLabel_ = new QLabel("Font preview.", tab);
  fontSampleLabel_->setObjectName("FontSampleLabel");
  font->addWidget(fontSampleLabel_);
  left->addLayout(font);

  auto* form = new QFormLayout;
  form->addRow("Transparency", BoundTrackBar("AutoTextFontTransp", t, tab));
  form->addRow("Place", LookupCombo("AutoTextPlace", table_.Places(), t, tab));
  form->addRow("Alignment", LookupCombo("AutoTextAlignment", table_.Alignments(), t, tab));
  AddMargins(form, "AutoText", t, tab);
  left->addLayout(form);

  auto* effects = new QGroupBox("Effects", tab);
  effects->setObjectName("EffectsGroupBox");
  auto* effectsForm = new QFormLayout(effects);
  effectsForm->addRow(BoundCheckBox("TV Text Background Filling", "AutoTextTVTextEffectOn", t, effects));
  effectsForm->addRow("Color", BoundColor("AutoTextTVTextBkgColor", t, effects));
  effectsForm->addRow("Transparency", BoundTrackBar("AutoTextTVTextBkgTransp", t, effects));
  effectsForm->addRow("Extra Width (pixels)", BoundSpinBox("AutoTextTVTextExtraWidth", 0, 500, t, effects));
  effectsForm->addRow("Extra Height (pixels)", BoundSpinBox("AutoTextTVTextExtraHeight", 0, 500, t, effects));
  left->addWidget(effects);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Preview", tab));
  // The panel's size comes from the shared constants. showEvent sizes the auto-text background to
  // the panel's content rect.
  autoTextPanel_ = PreviewPanel("AutoTextPreviewPanel", vl::pages::kAutoTextPanelWidth,
                                vl::pages::kAutoTextPanelHeight, tab);
  right->addWidget(autoTextPanel_);
  auto* view = Button("View", "AutoTextViewButton", tab);
  connect(view, &QPushButton::clicked, this, [this] { View(autoTextPreview_); });
  right->addWidget(view);
  right->addStretch();
  layout->addLayout(right);
  return tab;
}

// Builds one of the two identical picture groups. The mask flag picks which members receive the
// panel, the error label and the View and Clear buttons, so the two calls in BuildLogoTab fill all
// eight. Clear hands an empty name to SetLogoFile.
QWidget* TEditPrjSettings::BuildLogoPicturePanel(const QString& caption, bool mask) {
  const QString prefix = mask ? "LogoMask" : "LogoImage";
  auto* group = new QGroupBox(caption);
  group->setObjectName(prefix + "GroupBox");
  auto* layout = new QVBoxLayout(group);
  QWidget* panel = PreviewPanel(prefix + "Panel", 120, 80, group);
  layout->addWidget(panel);
  auto* error = new QLabel(group);
  error->setObjectName(prefix + "ErrorLabel");
  error->setWordWrap(true);
  error->setTextFormat(Qt::PlainText);  // it names the picture's file
  error->hide();
  layout->addWidget(error);
  auto* buttons = new QHBoxLayout;
  auto* view = Button("View", prefix + "ViewButton", group);
  auto* browse = Button("Bro&wse...", prefix + "BrowseButton", group);
  auto* clear = Button("Clear", prefix + "ClearButton", group);
  buttons->addWidget(view);
  buttons->addWidget(browse);
  buttons->addWidget(clear);
  layout->addLayout(buttons);
  connect(view, &QPushButton::clicked, this,
          [this, mask] { View(mask ? logoMaskDisplay_ : logoImageDisplay_); });
  connect(browse, &QPushButton::clicked, this, [this, mask] { BrowseLogo(mask); });
  connect(clear, &QPushButton::clicked, this, [this, mask] { table_.SetLogoFile(mask, ""); });
  (mask ? logoMaskPanel_ : logoImagePanel_) = panel;
  (mask ? logoMaskErrorLabel_ : logoImageErrorLabel_) = error;
  (mask ? logoMaskViewButton_ : logoImageViewButton_) = view;
  (mask ? logoMaskClearButton_ : logoImageClearButton_) = clear;
  return group;
}

QWidget* TEditPrjSettings::BuildLogoTab() {
  auto* tab = new QWidget;
  tab->setObjectName("LogoTab");
  vl::RecordBuffer& t = table_.DataSet();
  auto* layout = new QHBoxLayout(tab);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  auto* pictures = new QHBoxLayout;
  pictures->addWidget(BuildLogoPicturePanel("Image", false));
  pictures->addWidget(BuildLogoPicturePanel("Mask", true));
  left->addLayout(pictures);
  auto* form = new QFormLayout;
  form->addRow("Place", LookupCombo("LogoPlace", table_.Places(), t, tab));
  form->addRow("Alignment", LookupCombo("LogoAlignment", table_.Alignments(), t, tab));
  AddMargins(form, "Logo", t, tab);
  form->addRow("Transparency", BoundTrackBar("LogoTransp", t, tab));
  left->addLayout(form);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Preview", tab));
  logoPreviewPanel_ =
      PreviewPanel("LogoPreviewPanel", vl::pages::kLogoPanelWidth, vl::pages::kLogoPanelHeight, tab);
  right->addWidget(logoPreviewPanel_);
  auto* view = Button("View", "LogoPreviewViewButton", tab);
  connect(view, &QPushButton::clicked, this, [this] { View(logoPreview_); });
  right->addWidget(view);
  right->addStretch();
  layout->addLayout(right);
  return tab;
}

// Returns true only for OK. The table writes its values back only in accept.
bool TEditPrjSettings::EditSettings(TPropValueList& list) {
  LoadSettings(list);
  return exec() == QDialog::Accepted;
}

// The table is loaded first, since each later step reads it. The transition rows are refilled for
// the loaded group. The preview button is enabled only while a runner is set.
void TEditPrjSettings::LoadSettings(TPropValueList& list) {
  table_.Load(list);
  ShowSampleFont();
  if (wipeBinder_) wipeBinder_->SetRows(table_.Wipes());
  previewTransitionsButton_->setEnabled(static_cast<bool>(PreviewTransitions));
  LoadLogoPictures();
  RenderLogoPreview();
}

// Save must come before the base accept, because QDialog::accept calls done, which closes the
// table.
void TEditPrjSettings::accept() {
  // OK writes the values once; a second OK finds the table closed.
  if (!table_.IsOpen()) return;
  table_.Save();
  TksEditPopup::accept();
}

// OK, Cancel and closing all pass through here. The timers stop before the close, so no pending
// render fires after it.
void TEditPrjSettings::done(int result) {
  autoTextTimer_->stop();
  logoTimer_->stop();
  table_.Close();
  TksEditPopup::done(result);
}

// The panel's content size is known only once the dialog is shown, so the auto-text background is
// cut here. Each show starts on the first tab with OK focused.
void TEditPrjSettings::showEvent(QShowEvent* event) {
  TksEditPopup::showEvent(event);
  OKButton->setFocus();
  const QSize panel = autoTextPanel_->contentsRect().size();
  previewBackground_ = vl::pages::AutoTextBackground(samplePicture_, panel.width(), panel.height());
  RenderAutoTextPreview();
  RenderLogoPreview();
  pageControl_->setCurrentIndex(0);
}

// The background and all displays are freed while the dialog is hidden. The previews come back on
// the next show, and the logo picture displays on the next LoadSettings.
void TEditPrjSettings::hideEvent(QHideEvent* event) {
  previewBackground_ = vl::Bitmap32();
  FreeDisplays();
  TksEditPopup::hideEvent(event);
}

// When the table is closed, -1 shows no item.
void TEditPrjSettings::ShowFrameSizeItem() {
  frameSizeCombo_->setCurrentIndex(table_.IsOpen() ? table_.FrameSizeItem() : -1);
  frameSizeNoteLabel_->setVisible(table_.FrameSizeChanged());
}

// SampleFontColor keeps red in its low byte, then green, then blue. For example, 0x00FF00 gives
// QColor(0, 255, 0). Its lightness of 128 is not above 128, so it gets the light ground.
void TEditPrjSettings::ShowSampleFont() {
  fontSampleLabel_->setFont(vl::MakeQFont(table_.SampleFont));
  QPalette palette = fontSampleLabel_->palette();
  const int c = table_.SampleFontColor;
  const QColor color(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  palette.setColor(QPalette::WindowText, color);
  // Light captions show on a dark ground and dark ones on a light ground.
  palette.setColor(QPalette::Window,
                   color.lightness() > 128 ? QColor(0x40, 0x40, 0x40) : QColor(0xF0, 0xF0, 0xF0));
  fontSampleLabel_->setAutoFillBackground(true);
  fontSampleLabel_->setPalette(palette);
}

// Name, size, bold and italic come back from the picker. A point size of 0 or less keeps the old
// size.
void TEditPrjSettings::SetFont() {
  vl::TextFont& font = table_.SampleFont;
  const std::optional<vl::FontChoice> chosen =
      vl::Dialogs().PickFont({font.Name, font.Size, font.Bold, font.Italic, font.Underline, font.StrikeOut});
  if (!chosen) return;
  font.Name = chosen->family;
  if (chosen->pointSize > 0) font.Size = chosen->pointSize;
  font.Bold = chosen->bold;
  font.Italic = chosen->italic;
  ShowSampleFont();
  // SampleFont is changed directly rather than through a field, so the preview is scheduled here.
  autoTextTimer_->start();
}

void TEditPrjSettings::PickFontColor() {
  const std::optional<int> color = vl::Dialogs().PickColor(table_.SampleFontColor);
  if (!color) return;
  table_.SampleFontColor = *color;
  ShowSampleFont();
  autoTextTimer_->start();
}

// The runner may change group and wipe in place. The table takes them only when the runner returns
// true.
void TEditPrjSettings::PreviewTransitionsClick() {
  if (!PreviewTransitions || !table_.IsOpen()) return;
  int group = table_.Int("WipeGroupIdx");
  int wipe = table_.Int("WipeIdx");
  if (PreviewTransitions(*table_.EditedList(), "Preview Transitions", group, wipe))
    table_.SetTransition(group, wipe);
}

// The current file name is handed to the chooser as its starting point.
void TEditPrjSettings::BrowseLogo(bool mask) {
  if (!table_.IsOpen()) return;
  const std::string current = table_.Str(mask ? "LogoMaskFileName" : "LogoImageFileName");
  std::string chosen;
  TVLUtils::ChooseFile(current, "", chosen);
  table_.SetLogoFile(mask, chosen);
}

// The struct's reference members let one loop write the dialog's own members for both the image
// and the mask. Without an open table, or with UseCustomLogo off, custom is false. On a closed
// table the file name is also empty.
void TEditPrjSettings::LoadLogoPictures() {
  logoFilesChanged_ = false;
  const bool open = table_.IsOpen();
  const bool custom = open && table_.Bool("UseCustomLogo");
  const struct {
    const char* field;
    std::optional<vl::Bitmap32>& picture;
    std::string& error;
    TNiceImageDisplay*& display;
    QWidget* panel;
    QLabel* label;
    const char* what;
  } logos[] = {
      {"LogoImageFileName", logoImage_, logoImageError_, logoImageDisplay_, logoImagePanel_,
       logoImageErrorLabel_, "logo image"},
      {"LogoMaskFileName", logoMask_, logoMaskError_, logoMaskDisplay_, logoMaskPanel_, logoMaskErrorLabel_,
       "logo mask"},
  };
  for (const auto& logo : logos) {
    const std::string fileName = open ? table_.Str(logo.field) : std::string();
    vl::pages::TLogoPicture loaded = vl::pages::LoadLogoPicture(custom, fileName);
    logo.picture = std::move(loaded.Picture);
    logo.error = loaded.Error;
    // Deleting a null pointer does nothing. A new display is made only when a picture loaded.
    delete logo.display;
    logo.display = logo.picture ? ReplaceDisplay(nullptr, logo.panel, *logo.picture, true) : nullptr;
    logo.label->setText(logo.error.empty()
                            ? QString()
                            : vl::ShownQString("The " + std::string(logo.what) + " \"" + fileName +
                                               "\" cannot be loaded: " + logo.error));
    logo.label->setVisible(!logo.error.empty());
  }
  UpdateLogoButtons();
}

// LogoButtonStates derives the four states from whether each picture loaded, whether each has an
// error, and the custom flag.
void TEditPrjSettings::UpdateLogoButtons() {
  const bool custom = table_.IsOpen() && table_.Bool("UseCustomLogo");
  const vl::pages::TLogoButtons states =
      vl::pages::LogoButtonStates(logoImage_.has_value(), !logoImageError_.empty(), logoMask_.has_value(),
                                  !logoMaskError_.empty(), custom);
  logoImageViewButton_->setEnabled(states.ImageView);
  logoImageClearButton_->setEnabled(states.ImageClear);
  logoMaskViewButton_->setEnabled(states.MaskView);
  logoMaskClearButton_->setEnabled(states.MaskClear);
}

// Renders only after showEvent has cut the background and only while the table is open. A change
// made before the dialog is shown renders nothing. autoTextRenders_ counts each render.
void TEditPrjSettings::RenderAutoTextPreview() {
  if (previewBackground_.Empty() || !table_.IsOpen()) return;
  BusyScope busy;
  const vl::Bitmap32 picture = vl::pages::RenderAutoTextPreview(previewBackground_, table_.AutoTextSample());
  autoTextPreview_ = ReplaceDisplay(autoTextPreview_, autoTextPanel_, picture, false);
  ++autoTextRenders_;
  UpdateLogoButtons();
}

// The old preview is always removed, and logoRenders_ counts the call. Without a logo image the
// panel stays empty. A missing mask is passed as nullptr.
void TEditPrjSettings::RenderLogoPreview() {
  if (samplePicture_.Empty() || !table_.IsOpen()) return;
  BusyScope busy;
  delete logoPreview_;
  logoPreview_ = nullptr;
  ++logoRenders_;
  if (!logoImage_) return;
  const vl::Bitmap32 canvas = vl::pages::RenderLogoPreview(
      samplePicture_, *logoImage_, logoMask_ ? &*logoMask_ : nullptr, table_.LogoPlacement());
  logoPreview_ = ReplaceDisplay(nullptr, logoPreviewPanel_, canvas, true);
}

void TEditPrjSettings::View(const TNiceImageDisplay* display) {
  if (display && ViewBitmap) ViewBitmap(display->Picture());
}

// old may be null. shrinkToFit also turns on centring, so the auto-text preview, passed false, is
// neither shrunk nor centred.
TNiceImageDisplay* TEditPrjSettings::ReplaceDisplay(TNiceImageDisplay* old, QWidget* panel,
                                                    const vl::Bitmap32& picture, bool shrinkToFit) {
  delete old;
  auto* display = new TNiceImageDisplay(panel);
  panel->layout()->addWidget(display);
  display->SetShrinkToFit(shrinkToFit);
  display->SetCenter(shrinkToFit);
  display->SetPicture(picture, false);
  display->Activate();
  return display;
}

// Each pointer is nulled so that later deletes in ReplaceDisplay or LoadLogoPictures do not free
// it again.
void TEditPrjSettings::FreeDisplays() {
  for (TNiceImageDisplay** display :
       {&autoTextPreview_, &logoImageDisplay_, &logoMaskDisplay_, &logoPreview_}) {
    delete *display;
    *display = nullptr;
  }
}

// QPointer turns null once the dialog is destroyed, and the next call then makes a new one. The
// arguments count only at creation: later calls return the same dialog with its first owner and
// side picture.
TEditPrjSettings& PrjSettingsDialog(QWidget* owner, const QImage& sidePicture) {
  static QPointer<TEditPrjSettings> kept;
  if (!kept) kept = new TEditPrjSettings(sidePicture, owner);
  return *kept;
}

// step is a local, so it lives until edit has returned, and the whole edit runs while it exists.
// The result is the edit's own result.
bool EditProjectSettings(TProjectDocument& document,
                         const std::function<bool(TPropValueList& settings)>& edit) {
  const TProjectEdit step = document.Edit(ProjectCaption("Edit Settings..."));
  return edit(*document.Project().Settings);
}

// Runs the given dialog on the document's settings list inside the document's edit step.
bool EditProjectSettings(TEditPrjSettings& dialog, TProjectDocument& document) {
  return EditProjectSettings(document,
                             [&dialog](TPropValueList& settings) { return dialog.EditSettings(settings); });
}
