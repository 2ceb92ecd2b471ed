/*
 * Runs the replayer's main window: it draws the splash, posts two messages to itself so that the
 * project loads only once the event loop delivers them, builds the ring of players through the
 * factory and hands the ring to the show controller. Keys, mouse clicks, popup menu items and the
 * three timers all pass through Guarded into the controller, and the idle pump then runs the
 * controller's passes. The window serves as both view and settings for the controller, which calls
 * back into it to create the frame displayer, show the outro, set the cursor, play audio and end
 * the program. The destructor takes things down in a fixed order so that worker threads and
 * players let go before what they use is destroyed.
 */
#include "replayer/ui/MainF_VLV.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>

#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/PropValue.h"
#include "model/transitions/Wipes_Prj.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/widgets/PostedMessage.h"
#include "pool/ApplicationTitle.h"
#include "pool/Assert.h"
#include "pool/AtomicFile.h"
#include "pool/DialogService.h"
#include "pool/FileDialogStart.h"
#include "pool/FlagScope.h"
#include "pool/RegularFile.h"
#include "pool/ShownText.h"
#include "pool/kestroError.h"
#include "replayer/players/ShowPlayerFactory.h"
#include "replayer/ui/PrintF_Prj.h"
#include "replayer/ui/ShowFrame_VLV.h"

namespace {

// Posted by the constructor. Its handler posts kLoadMessage, so set-up runs first and loading runs
// after it.
constexpr int kSetUpMessage = 12;
constexpr int kLoadMessage = 11;
// With a splash note, Load adds kSplashNoteExtraMs, so the interval becomes 2000 + 15000 = 17000
// ms.
constexpr int kSplashMs = 2000;
constexpr int kSplashNoteExtraMs = 15000;
// The trace keeps at most this many lines. The 2001st line pushes out the oldest one.
constexpr std::size_t kTraceLines = 2000;

// Until the frame and audio players are plugged in: ready at once, finished only on the user's word.
class TStandInPlayer : public TVLPlayer {
 public:
  using TVLPlayer::TVLPlayer;
  void StartPrepare() override {
    TVLPlayer::StartPrepare();
    Preparing = false;
    SetPrepared(true);
    if (Host != nullptr) Host->ClearPreloading();
  }
  bool IsFinished() override { return false; }
  int IdleWaitMs() const override { return kForever; }
};

class TStandInFactory : public TPlayerFactory {
 public:
  std::unique_ptr<TVLPlayer> MakeFramePlayer(TVLNodeData* node, int index) override {
    return std::make_unique<TStandInPlayer>(node, index);
  }
  std::unique_ptr<TVLPlayer> MakeAudioPlayer(TVLNodeData* node, int index) override {
    return std::make_unique<TStandInPlayer>(node, index);
  }
};

// The built-in splash and outro pictures: the program's name on a quiet dark ground.
QPixmap BuiltInPicture(const QString& text) {
  // The picture has a fixed size. The label centres it, and PlaceNoteLabel uses its height.
  QPixmap pixmap(480, 270);
  pixmap.fill(QColor(16, 16, 24));
  QPainter painter(&pixmap);
  painter.setPen(QColor(230, 230, 230));
  QFont font("Liberation Sans", 28, QFont::Bold);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
  return pixmap;
}

// A missing Settings object or a missing value reads as false.
bool SettingBool(TPrjData& project, const char* name) {
  TPropValue* value = project.Settings ? project.Settings->ValueByName(name, true) : nullptr;
  return value != nullptr && value->GetBool();
}

// A missing Settings object or a missing value gives the fallback.
int SettingInt(TPrjData& project, const char* name, int fallback) {
  TPropValue* value = project.Settings ? project.Settings->ValueByName(name, true) : nullptr;
  return value != nullptr ? value->GetInt() : fallback;
}

}  // namespace

// The controller gets this window twice, once as its view and once as its settings, so its calls
// come back to the overrides below.
TMainForm::TMainForm(std::string projectFile, bool showSplash, std::unique_ptr<TPlayerFactory> factory,
                     QWidget* parent)
    : QWidget(parent),
      projectFile_(std::move(projectFile)),
      factory_(factory ? std::move(factory) : std::make_unique<TStandInFactory>()),
      controller_(*this, *this) {
  setObjectName("MainForm");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  controller_.State = TShowController::stSplash;
  controller_.ShowSplash = showSplash;
  setWindowTitle(QString::fromStdString(vl::ApplicationTitle()));

  // Splash: black full-screen ground, the picture beside the project when there is one.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  splashImage_ = new QLabel(this);
  splashImage_->setObjectName("SplashImage");
  splashImage_->setAlignment(Qt::AlignCenter);
  // The project's own splash picture, looked for in the project file's folder.
  const QString own = QFileInfo(QString::fromStdString(projectFile_)).absolutePath() + "/VLRPSPLG.JPG";
  // Read only as a regular file: a FIFO under the name would hold the show's start for good.
  std::string bytes;
  vl::RegularFile file = vl::RegularFile::Open(own.toStdString());
  QPixmap picture;
  // A read that fails, a file over 1 GiB (1 << 30 bytes) or bytes Qt cannot decode all fall back
  // to the built-in picture.
  if (file.ReadAll(bytes, std::int64_t{1} << 30) != vl::RegularFile::ReadResult::Ok ||
      !picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
    picture = BuiltInPicture("Vellumark");
  splashImage_->setPixmap(picture);
  splashImage_->setCursor(Qt::PointingHandCursor);
  splashImage_->setGeometry(rect());
  // Without a splash the label is hidden, and Load then skips the splash stage at once.
  splashImage_->setVisible(showSplash);
  noteLabel_ = new QLabel(this);
  noteLabel_->setObjectName("NoteLabel");
  noteLabel_->setAlignment(Qt::AlignCenter);
  // Stops a note from being read as rich text.
  noteLabel_->setTextFormat(Qt::PlainText);  // the show's own text, never markup
  noteLabel_->setStyleSheet("color: white; font-weight: bold;");
  noteLabel_->setCursor(Qt::PointingHandCursor);
  outroPanel_ = new QWidget(this);
  outroPanel_->setObjectName("OutroPanel");
  outroPanel_->setAutoFillBackground(true);
  outroPanel_->setPalette(pal);
  outroPanel_->hide();
  outroImage_ = new QLabel(outroPanel_);
  outroImage_->setObjectName("OutroImage");
  outroImage_->setAlignment(Qt::AlignCenter);
  outroImage_->setPixmap(BuiltInPicture("The End"));

  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu1");
  // Each item's handler runs under Guarded, so an exception cannot escape into Qt's event loop.
  // The menu is then synced and an idle pass is kicked. The action is returned so that a caller
  // can hide it.
  auto add = [this](const char* name, const char* caption, bool checkable, auto handler) {
    QAction* action = popup_->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(checkable);
    QObject::connect(action, &QAction::triggered, this, [this, handler] {
      Guarded([&] { handler(controller_); });
      SyncMenu();
      // Pause, Auto Advance and a dialog's end change when the slide's time is up.
      KickIdle();
    });
    return action;
  };
  add("ForwardMenuItem", "Go Forward (Right Arrow, Space, Return, Left Mouse Button)", false,
      [](TShowController& c) { c.ForwardMenuItemClick(); });
  add("RevertMenuItem", "Go Back (Left Arrow)", false, [](TShowController& c) { c.RevertMenuItemClick(); });
  add("ReturnMenuItem", "Return to Menu (Esc)", false, [](TShowController& c) { c.ReturnMenuItemClick(); });
  popup_->addSeparator()->setObjectName("N2");
  add("PauseMenuItem", "Pause", true, [](TShowController& c) { c.PauseMenuItemClick(); });
  add("AutoAdvanceMenuItem", "Auto Advance (%d secs in general)", true,
      [](TShowController& c) { c.AutoAdvanceMenuItemClick(); });
  add("AudioMenuItem", "Audio", true, [this](TShowController& c) {
    c.AudioMenuItemClick();
    // audio_ is created later, in SetUpPlayers, but this handler only runs when the item is
    // triggered, which is after construction. The channel logic is told the item's new check
    // state.
    audio_->AudioMenuChecked = c.AudioChecked;
  });
  add("TransitionsMenuItem", "Transitions", true, [](TShowController& c) { c.TransitionsMenuItemClick(); });
  popup_->addSeparator()->setObjectName("N1");
  // Print, setup and save run inside ReportingFailure inside Guarded. A failure of type Exception
  // shows a message, while EAbort and EAssertionFailed are rethrown to Guarded.
  add("PrintSetup1", "Print Setup...", false,
      [this](TShowController&) { ReportingFailure([this] { PrintSetup1Click(); }); });
  add("PrintMenuItem", "Print...", false,
      [this](TShowController&) { ReportingFailure([this] { PrintMenuItemClick(); }); });
  add("SaveSlideImageAsMenuItem", "Save Slide Image as...", false,
      [this](TShowController&) { ReportingFailure([this] { SaveSlideImageAsMenuItemClick(); }); });
  popup_->addSeparator()->setObjectName("N3");
  add("ExitMenuItem", "Exit (Esc, Alt+F4)", false, [](TShowController& c) { c.ExitMenuItemClick(); });
  // The show's own window: window managers keep it above the full-screen show, which a window that
  // merely asks to stay on top is not.
  traceForm_ = std::make_unique<TTraceForm>(this);
  // Hidden from the menu. It is kept so that the item is still there by name.
  QAction* showTrace = add("ShowTRACE1", "ShowTRACE", false, [this](TShowController&) { ShowTraceForm(); });
  showTrace->setVisible(false);
  // An invisible item answers no shortcut: the window carries Ctrl+T itself.
  auto* traceKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
  QObject::connect(traceKey, &QShortcut::activated, this, [this] { ShowTraceForm(); });

  // Intervals: 2 s for the cursor, 2 s for the splash and 4 s for the outro. All three repeat
  // until the matching Set…Timer stops them.
  cursorOnTimeOut_.setInterval(2000);
  splashTimer_.setInterval(kSplashMs);
  outroTimer_.setInterval(4000);
  for (QTimer* t : {&cursorOnTimeOut_, &splashTimer_, &outroTimer_}) t->setSingleShot(false);
  QObject::connect(&cursorOnTimeOut_, &QTimer::timeout, this,
                   [this] { Guarded([this] { controller_.CursorOnTimeOutTimer(); }); });
  QObject::connect(&splashTimer_, &QTimer::timeout, this,
                   [this] { Guarded([this] { controller_.SplashImageClick(); }); });
  QObject::connect(&outroTimer_, &QTimer::timeout, this,
                   [this] { Guarded([this] { controller_.OutroTimerTimer(); }); });
  // The splash timer starts only when the splash is shown.
  SetSplashTimer(showSplash);
  // The players' context and audio must exist before Load builds the ring, since the factory's
  // players use them.
  SetUpPlayers();
  controller_.UpdateControls();
  SyncMenu();
  // Posting defers set-up and loading until the constructor has returned and the event loop is
  // running.
  vl::PostMessage(this, kSetUpMessage);
}

void TMainForm::SetUpPlayers() {
  // Objects of the show load their pictures through the replayer's own loader; transitions give way
  // to a click or a key.
  previousPictureSource_ = vl::InstallPictureSource(&pictureSource_);
  TWipeUtils::AbortOnUserInput = true;
  // Construction order: the mixer, then the two channels that refer to it, then the channel logic
  // that refers to all three. Members are destroyed in reverse declaration order, so the channel
  // logic goes first.
  mixerOwner_ = std::make_unique<TDSAudioPlayer>();
  mainChannel_ = std::make_unique<TAudioChannel>(*mixerOwner_);
  secondChannel_ = std::make_unique<TAudioChannel>(*mixerOwner_);
  TShowAudio::Services services = TShowAudio::SystemServices();
  services.Trace = [this](const std::string& text) { controller_.Trace(text); };
  audio_ = std::make_unique<TShowAudio>(*mixerOwner_, *mainChannel_, *secondChannel_, TShowAudioSettings{},
                                        std::move(services));
  // The end of a channel can end an audio node, so an idle pass is kicked to notice it promptly.
  audio_->OnChannelEnded = [this] { KickIdle(); };
  audio_->InitAudio(vl::ApplicationTitle());
  if (auto* real = dynamic_cast<TShowPlayerFactory*>(factory_.get())) {
    playerContext_ = &real->Context;
    TShowPlayerContext& context = *playerContext_;
    context.Controller = &controller_;
    context.Audio = audio_.get();
    // Without a primary screen, the window's own size is used instead.
    const QRect screen = QGuiApplication::primaryScreen() != nullptr
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, width(), height());
    context.ScreenWidth = screen.width();
    context.ScreenHeight = screen.height();
    context.PaletteDisplay = IsPaletteDisplay();
    context.Sync = &sync_;
    context.ShowFrame = [this](TFrameNodeData& node) { ShowFrameNode(node); };
    context.HideFrame = [this] { HideFrameNode(); };
    context.SetCaption = [this](const std::string& caption) {
      setWindowTitle(QString::fromStdString(caption));
    };
  }
}

void TMainForm::ApplyProjectAudioSettings() {
  TShowAudioSettings settings;
  // A missing setting reads as false here, while the two numbers fall back to 30 percent and 3
  // seconds. This call needs project_, so it runs only from Load.
  settings.PauseMainChanneOn = SettingBool(*project_, "PauseMainChanneOn");
  settings.LowerMainChannelVolumePercent = SettingInt(*project_, "LowerMainChannelVolumePercent", 30);
  settings.FadeOutPreviousDurationSecs = SettingInt(*project_, "FadeOutPreviousDurationSecs", 3);
  audio_->Settings = settings;
  audio_->AudioOnly = audioOnly_;
}

// The frame displayer exists from the show's start (the controller makes it before the first run).
void TMainForm::ShowFrameNode(TFrameNodeData& node) {
  // Reaching this without a displayer is a program error and raises an assertion.
  VL_ASSERT(displayer_ != nullptr, "A frame runs before the frame displayer exists");
  displayer_->Show(node);
}

void TMainForm::HideFrameNode() {
  if (displayer_ != nullptr) displayer_->Hide();
}

void TMainForm::AudioRampStep() {
  audio_->RampStepIdle();
}

void TMainForm::SetChannelsFullVolume() {
  audio_->BackFromOutro();
}

void TMainForm::StopAudio() {
  audio_->AudioMenuItemClick(false);
}

TMainForm::~TMainForm() {
  // Stop the controller and the idle pump first, so that no pass runs while the parts below are
  // torn down.
  closing_ = true;
  controller_.Terminating = true;
  pump_.SetHandler({});
  // Workers still waiting for the GUI thread are released before anything they use goes.
  sync_.Shutdown();
  // Dropping the ring frees the players while the audio, the project and the displayer still
  // exist, because the members outlive the destructor body.
  controller_.SetRing(nullptr);
  // The frame's objects leave the view before the project that owns them goes.
  displayer_.reset();
  // Pops the single override cursor that SetScreenCursor may have pushed.
  if (screenCursorSet_) QGuiApplication::restoreOverrideCursor();
  vl::InstallPictureSource(previousPictureSource_);
}

QAction* TMainForm::MenuItem(const char* name) const {
  return popup_->findChild<QAction*>(name);
}

bool TMainForm::event(QEvent* e) {
  // Only the two posted messages are handled here. Any other posted message is still consumed.
  if (e->type() == vl::PostedMessage::EventType()) {
    const int message = static_cast<vl::PostedMessage*>(e)->Message();
    if (message == kSetUpMessage) SetUp();
    if (message == kLoadMessage) Load();
    return true;
  }
  return QWidget::event(e);
}

void TMainForm::SetUp() {
  outroImage_->setCursor(Qt::ArrowCursor);
  // -1 means there is no menu node to return to yet.
  controller_.ReturnIndex = -1;
  vl::PostMessage(this, kLoadMessage);
}

void TMainForm::PlaceNoteLabel() {
  const int pictureHeight = splashImage_->pixmap().height();
  // The top edge is (picture height + window height) / 2, which is the lower edge of the
  // vertically centred picture. For example, a 1080-pixel window and a 270-pixel picture put the
  // label at 675.
  noteLabel_->setGeometry(0, (pictureHeight + height()) / 2, width(), noteLabel_->sizeHint().height());
}

void TMainForm::Load() {
  try {
    noteLabel_->setText("Loading...");
    PlaceNoteLabel();
    // Loading blocks the GUI thread, so the text is painted right away rather than waiting for the
    // event loop.
    noteLabel_->repaint();
    project_ = std::make_unique<TPrjData>();
    project_->LoadFromIniFile(projectFile_, true);
    // The project must be in the context before BuildRing, because the players the factory builds
    // can reach it through the context.
    if (playerContext_ != nullptr) playerContext_->Project = project_.get();
    TBuiltRing built = BuildRing(*project_, *factory_);
    audioOnly_ = built.AudioOnly;
    ApplyProjectAudioSettings();
    controller_.SetRing(std::move(built.Ring));
    controller_.UseClicks = project_->GetUseClicks();
    // An empty ring ends the program with exit code 1 once the user has seen the message.
    if (controller_.Ring()->Count() == 0) {
      vl::ShowMessage(vl::MsgKind::Error, "The slide show has no slides.  Terminating program.", vl::mbOK);
      TerminateFailed();
      return;
    }
    noteLabel_->hide();
    const std::string note = project_->GetSplashNote();
    noteLabel_->setText(vl::ShownQString(note, vl::ShownBreaks::Kept));
    // The interval is raised for this run only, from 2000 to 17000 ms, so the user has time to
    // read the note.
    if (!note.empty()) splashTimer_.setInterval(splashTimer_.interval() + kSplashNoteExtraMs);
    PlaceNoteLabel();
    // The note shows only on a visible splash, and only when there is text.
    noteLabel_->setVisible(splashImage_->isVisible() && !note.empty());
    controller_.AutoAdvanceCaption = "Auto Advance (%d secs in general)";
    controller_.AutoAdvanceChecked = project_->GetUseTimeOut();
    const bool noPrint = SettingBool(*project_, "DisablePrint");
    MenuItem("PrintMenuItem")->setVisible(!noPrint);
    MenuItem("PrintSetup1")->setVisible(!noPrint);
    MenuItem("SaveSlideImageAsMenuItem")->setVisible(!SettingBool(*project_, "DisableSave"));
    // An audio-only show leaves full screen for a small 480×320 window.
    if (audioOnly_) {
      setWindowState(Qt::WindowNoState);
      resize(480, 320);
    }
    controller_.UpdateControls();
    VL_ASSERT(controller_.ForwardEnabled, "Forward is not available at the start");
    cursorOnTimeOut_.start();
    // Preparation of node 0 starts before the splash is clicked, so the first slide is ready
    // sooner.
    controller_.StartPreload(0);
    // A standing slide sleeps until its time-out or the next player to tidy; input, a finished
    // preparation and a channel's end kick a pass sooner.
    pump_.SetWaitQuery([this] { return controller_.IdleWaitMs(); });
    // The handler is set last, so idle passes only begin once the ring exists. Terminate and the
    // destructor clear it again.
    pump_.SetHandler([this] {
      Guarded([this] {
        controller_.AppIdle();
        SyncMenu();
      });
    });
    // With the splash switched off, the show moves past the splash stage at once, before Loaded is
    // set.
    if (!controller_.ShowSplash) controller_.SplashImageClick();
    // Until now, a left click on the splash does not take the splash branch.
    controller_.SetLoaded(true);
    SyncMenu();
  } catch (const EAbort&) {
    Terminate();
  } catch (const EProgError& e) {
    ksError().Inform(e.Message(), "");
    TerminateFailed();
  } catch (const std::exception& e) {
    controller_.HandleFatalError(e.what());
  }
}

void TMainForm::Guarded(const std::function<void()>& action) {
  // After the fatal-error message has been shown, no further input, timer or idle step runs.
  if (controller_.ExceptionShown) return;
  try {
    action();
  } catch (const EAbort&) {
    // The silent abort ends the action and nothing more.
  } catch (const std::exception& e) {
    controller_.HandleFatalError(e.what());
  }
}

void TMainForm::ReportingFailure(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAbort&) {
    // Both are passed on so that Guarded treats them as it treats any other step.
    throw;
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const Exception& e) {
    // The slide stays up and no time-out advances while the user reads why.
    vl::FlagScope inDialog(controller_.InDialog);
    vl::ShowMessage(vl::MsgKind::Error, e.Message(), vl::mbOK);
  }
}

void TMainForm::SyncMenu() {
  // Once the program is ending, the menu is left as it is.
  if (controller_.Terminating) return;
  // Run on every idle pass while a slide stands: the items are looked up once, and an item told a
  // state it already has does nothing, so a standing slide costs the processor little but the pass.
  static constexpr std::array<const char*, 11> kNames = {
      "ForwardMenuItem",     "RevertMenuItem", "ReturnMenuItem",          "ExitMenuItem",
      "PauseMenuItem",       "PauseMenuItem",  "AutoAdvanceMenuItem",     "AudioMenuItem",
      "TransitionsMenuItem", "PrintMenuItem",  "SaveSlideImageAsMenuItem"};
  // The items are looked up once. menuItems_[0] stays null until the first run.
  if (menuItems_[0] == nullptr)
    for (std::size_t i = 0; i < kNames.size(); ++i) menuItems_[i] = MenuItem(kNames[i]);
  menuItems_[0]->setEnabled(controller_.ForwardEnabled);
  menuItems_[1]->setEnabled(controller_.RewertEnabled);
  menuItems_[2]->setEnabled(controller_.ReturnEnabled);
  menuItems_[3]->setEnabled(controller_.ExitEnabled);
  menuItems_[4]->setEnabled(controller_.PauseEnabled);
  // Entries 4 and 5 are both the Pause item: one sets whether it is enabled, the other its check
  // mark.
  menuItems_[5]->setChecked(controller_.PauseChecked);
  menuItems_[6]->setChecked(controller_.AutoAdvanceChecked);
  menuItems_[7]->setChecked(controller_.AudioChecked);
  menuItems_[8]->setChecked(controller_.TransitionsChecked);
  // Print and Save Slide Image are both governed by PrintEnabled.
  menuItems_[9]->setEnabled(controller_.PrintEnabled);
  menuItems_[10]->setEnabled(controller_.PrintEnabled);
}

void TMainForm::keyPressEvent(QKeyEvent* e) {
  bool used = false;
  Guarded([&] {
    used = controller_.KeyDown(e->key());
    SyncMenu();
  });
  // An idle pass is kicked even when Guarded skipped the step, so the pump always gets a pass
  // after a key.
  KickIdle();
  // A key the controller did not use goes on to the base class.
  if (!used) QWidget::keyPressEvent(e);
}

void TMainForm::mousePressEvent(QMouseEvent* e) {
  // Other buttons go to the base class. The right button's menu arrives through contextMenuEvent.
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  Guarded([this] {
    if (controller_.State == TShowController::stSplash && controller_.Loaded)
      controller_.SplashImageClick();
    else if (controller_.State == TShowController::stOutro)
      controller_.ExitButtonClick();
    else
      controller_.ForwardButtonClick();
    SyncMenu();
  });
  KickIdle();
}

void TMainForm::mouseMoveEvent(QMouseEvent* e) {
  // The global position is compared with the last one, so a move event without real motion reports
  // no movement. lastMouse_ starts at (-1, -1), so the first event at a real position counts as a
  // move.
  const QPoint at = e->globalPosition().toPoint();
  Guarded([&] { controller_.MouseMoved(at != lastMouse_); });
  lastMouse_ = at;
}

void TMainForm::contextMenuEvent(QContextMenuEvent* e) {
  // The Auto Advance caption comes fresh from the controller each time the menu opens.
  MenuItem("AutoAdvanceMenuItem")->setText(QString::fromStdString(controller_.PopupMenu1Popup()));
  SyncMenu();
  popup_->popup(e->globalPos());
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // Closing only hides the window. The program ends through Terminate.
  hide();
  QWidget::closeEvent(e);
}

void TMainForm::CreateDisplayer() {
  // At most one displayer is made per show. The controller asks for it before the first frame
  // runs.
  VL_ASSERT(displayer_ == nullptr, "The frame displayer exists already");
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen != nullptr ? screen->geometry().size() : this->size();
  displayer_ = std::make_unique<TFrameDisplayer>(*this, controller_, static_cast<TShowView&>(*this), popup_,
                                                 vl::Point{size.width(), size.height()});
  // The ground around a frame smaller than the screen: the project's frame colour (0x00BBGGRR).
  TPropValue* color =
      project_ && project_->Settings ? project_->Settings->ValueByName("FrameColor", true) : nullptr;
  if (color != nullptr) {
    // The colour is read as 0x00BBGGRR. For example, 0x00FF8000 gives red 0x00, green 0x80 and
    // blue 0xFF.
    const int bgr = color->GetColor();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    setPalette(pal);
  }
  // The splash label is no longer needed once frames are shown, so the pointer is cleared.
  delete splashImage_;
  splashImage_ = nullptr;
  noteLabel_->hide();
  repaint();
}

void TMainForm::ShowOutro() {
  // The outro panel goes over the displayer's scroll box and is raised above all sibling widgets.
  if (displayer_) displayer_->ScrollBox->hide();
  outroPanel_->setGeometry(rect());
  outroImage_->setGeometry(outroPanel_->rect());
  outroPanel_->show();
  outroPanel_->raise();
  // Painted right away so that the outro picture is up before the audio's outro handling runs.
  repaint();
  audio_->ShowOutro();
}

void TMainForm::HideOutro() {
  outroPanel_->hide();
}

void TMainForm::CloseShow() {
  close();
}

void TMainForm::SetSplashTimer(bool enabled) {
  if (enabled)
    splashTimer_.start();
  else
    splashTimer_.stop();
}

void TMainForm::SetOutroTimer(bool enabled) {
  if (enabled)
    outroTimer_.start();
  else
    outroTimer_.stop();
}

void TMainForm::SetCursorTimer(bool enabled) {
  if (enabled)
    cursorOnTimeOut_.start();
  else
    cursorOnTimeOut_.stop();
}

// Qt keeps a stack of override cursors. screenCursorSet_ ensures that at most one entry is ours,
// so later changes replace it and the default pops it.
void TMainForm::SetScreenCursor(TShowCursor cursor) {
  // The default lets each control's own cursor show (the forward arrow over a slide, the hand over a
  // link); any other screen cursor stands over all of them, as the hidden one must.
  QCursor shape;
  switch (cursor) {
    case TShowCursor::Default:
      if (screenCursorSet_) QGuiApplication::restoreOverrideCursor();
      screenCursorSet_ = false;
      return;
    case TShowCursor::NoCursor:
      shape = QCursor(Qt::BlankCursor);
      break;
    case TShowCursor::HourGlass:
      shape = QCursor(Qt::WaitCursor);
      break;
    case TShowCursor::Pause:
      shape = QCursor(Qt::ForbiddenCursor);
      break;
    case TShowCursor::Hand:
      shape = QCursor(Qt::PointingHandCursor);
      break;
    case TShowCursor::Forward:
      shape = TFrameDisplayer::ForwardCursor();
      break;
  }
  if (screenCursorSet_)
    QGuiApplication::changeOverrideCursor(shape);
  else
    QGuiApplication::setOverrideCursor(shape);
  screenCursorSet_ = true;
}

void TMainForm::Beep() {
  QApplication::beep();
}

void TMainForm::ScrollBy(int dy) {
  if (displayer_) displayer_->ScrollBy(dy);
}

int TMainForm::PageScrollStep() const {
  // Without a displayer, a page is the window's height less 50 pixels.
  return displayer_ ? displayer_->PageScrollStep() : height() - 50;
}

void TMainForm::Trace(const std::string& text) {
  // Newest first. Past kTraceLines entries, the oldest line is dropped.
  trace_.push_front(text);
  if (trace_.size() > kTraceLines) trace_.pop_back();
  if (traceForm_) traceForm_->Insert(text);
}

void TMainForm::ShowTraceForm() {
  traceForm_->show();
  traceForm_->raise();
  traceForm_->activateWindow();
}

void TMainForm::HideWindow() {
  hide();
}

void TMainForm::Terminate() {
  // Terminating and the cleared handler stop all further idle passes and menu syncing before the
  // window closes.
  controller_.Terminating = true;
  pump_.SetHandler({});
  close();
  // A show ended by its fatal error message is a failed run to whoever started the program.
  QCoreApplication::exit(controller_.ExceptionShown || failed_ ? 1 : 0);
}

void TMainForm::TerminateFailed() {
  failed_ = true;
  Terminate();
}

void TMainForm::EndShow() {
  controller_.Trace("Stop requested by the system");
  Terminate();
}

void TMainForm::KickIdle() {
  pump_.Kick();
}

bool TMainForm::AudioRamping() const {
  return audio_ != nullptr && audio_->RampActive;
}

// Before the project loads, these read false or 0, and the setters do nothing.
bool TMainForm::GetUseClicks() const {
  return project_ && project_->GetUseClicks();
}
bool TMainForm::GetUseTimeOut() const {
  return project_ && project_->GetUseTimeOut();
}
void TMainForm::SetUseTimeOut(bool value) {
  if (project_) project_->SetUseTimeOut(value);
}
int TMainForm::GetTimeOutSecs() const {
  return project_ ? project_->GetTimeOutSecs() : 0;
}
void TMainForm::SetTimeOutSecs(int value) {
  if (project_) project_->SetTimeOutSecs(value);
}

// ---- printing and saving the current slide ----------------------------------------------------------

QPrinter& TMainForm::Printer() {
  // Created on first use, at high resolution. Print Setup and Print share it, so the setup's
  // choices carry over to the print.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

TFrameNodeData& TMainForm::CurrentFrameNode() const {
  TRingList* ring = controller_.Ring();
  // Print and save need a current frame player. Anything else raises an assertion.
  VL_ASSERT(ring != nullptr && ring->Count() > 0, "There is no current slide");
  TVLPlayer* player = ring->CurrentPlayer();
  VL_ASSERT(player != nullptr && player->IsFrame(), "The current player is not a frame player");
  auto* node = dynamic_cast<TFrameNodeData*>(player->Node);
  VL_ASSERT(node != nullptr, "The current player is not a frame player");
  return *node;
}

std::unique_ptr<vl::Bitmap32> TMainForm::SlideBitmap(TFrameNodeData& node) {
  // With three or more objects, the user is asked. Yes renders the frame with its objects; No, or
  // fewer objects, gives the background alone.
  if (node.GetObjectCount() >= 3 &&
      vl::ShowMessage(vl::MsgKind::Confirmation,
                      "The slide has texts or images on top of it. \r\nDo you want to include these?",
                      vl::mbYes | vl::mbNo) == vl::ModalResult::Yes)
    return node.RenderToBitmap(false, nullptr);
  return node.RenderBackgroundToBitmap();
}

void TMainForm::PrintSetup1Click() {
  vl::FlagScope inDialog(controller_.InDialog);
  QPrintDialog dialog(&Printer(), this);
  dialog.setWindowTitle("Print Setup");
  dialog.exec();
}

void TMainForm::PrintMenuItemClick() {
  vl::FlagScope inDialog(controller_.InDialog);
  TPrintForm form(this);
  // A cancelled print dialog prints nothing.
  if (form.exec() != QDialog::Accepted) return;
  const int percent = form.TrackBar1->value();
  const std::unique_ptr<vl::Bitmap32> picture = SlideBitmap(CurrentFrameNode());
  try {
    // On a failure, the printer is swapped for a fresh one made from the old one, and the
    // exception goes on to ReportingFailure, which shows it.
    PrintSlidePicture(Printer(), *picture, percent);
  } catch (...) {
    // The next Print Setup and the next print find the printer free again.
    printer_ = FreePrinterLike(*printer_);
    throw;
  }
}

void TMainForm::SaveSlideImageAsMenuItemClick() {
  vl::FlagScope inDialog(controller_.InDialog);
  TFrameNodeData& node = CurrentFrameNode();
  vl::FileDialogRequest request;
  request.defaultExt = "bmp";
  request.initialDir = vl::FileDialogStart("");
  request.overwritePrompt = false;
  const vl::FileDialogAnswer answer = vl::Dialogs().SaveFile(request);
  // A cancelled dialog, or an empty first name, saves nothing.
  if (!answer.accepted || answer.files.empty() || answer.files[0].empty()) return;
  std::string fileName = answer.files[0];
  // A name without an extension takes the default one, as the dialog would give it.
  const std::size_t slash = fileName.find_last_of('/');
  // The search for a dot starts after the last '/'. For example, "/home/a.b/slide" finds no dot
  // and becomes "slide.bmp", while "shot.png" is kept as it is.
  if (fileName.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) fileName += ".bmp";
  const std::unique_ptr<vl::Bitmap32> picture = SlideBitmap(node);
  vl::ReplaceFileAtomically(fileName, vl::picture::EncodeWithFreeImage(*picture, "bmp", 0, fileName));
}
