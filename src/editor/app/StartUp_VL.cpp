#include "editor/app/StartUp_VL.h"

#include <QApplication>
#include <QScreen>
#include <filesystem>

#include "editor/app/EditorForms_VL.h"
#include "editor/app/MainDM_VL.h"
#include "editor/base/Config_VL.h"
#include "editor/base/DataFolders_VL.h"
#include "editor/base/EditorApplication.h"
#include "editor/base/Globals_Prj.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/main/Preferences_VL.h"
#include "editor/main/SplashF_VL.h"
#include "model/GlobalDefaults_Prj.h"
#include "platform/widgets/ProgramRunner.h"
#include "platform/widgets/QtDialogService.h"
#include "platform/widgets/kestroProgress.h"
#include "pool/ApplicationTitle.h"
#include "pool/DialogService.h"
#include "pool/QuitOnSignals.h"

namespace {
constexpr const char* kTitle = "Vellumark";

void WarnOnFewColours() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || screen->depth() > 8) return;
  PrjMsgViewer().Info(
      "This program was designed for use in true colour display mode.\nIf possible, change the display mode "
      "to "
      "true color mode.\nThis will give better performance and better image quality.\n\nYou can use your "
      "desktop's display settings to change the display mode.",
      true);
}
}  // namespace

TEditorSession::TEditorSession() {
  std::error_code error;
  std::filesystem::create_directories(DataDir(), error);
  // A read-only program folder keeps no user's defaults: they live with the user's data.
  if (!ProgramFolderIsWritable()) TGlobalPrjProperties::UseDefaultsFolder(WritableRoot());
  WarnOnFewColours();
  vl::SetApplicationTitle(kTitle);
  QApplication::setApplicationName(kTitle);
  // The desktop entry an installation puts in the menu: desktops match the window to its icon by it.
  QGuiApplication::setDesktopFileName("com.kestro.vellumark");

  options_ = std::make_unique<TOptionsForm>();
  prefs_ = std::make_unique<Preferences>(*options_);
  mainDM_ = std::make_unique<TMainDM>(*prefs_);
  if (PrjConfig().GetShowSplash()) {
    auto* splash = new TSplashScreen();  // frees itself when it closes
    splash->show();
    splash->repaint();
  }
  RegisterEditorForms();
  mainForm_ = std::make_unique<TMainForm>(*mainDM_);
  mainDM_->SetNoticeTarget(mainForm_.get());
  mainForm_->show();
}

TEditorSession::~TEditorSession() {
  if (TSplashScreen* splash = OpenSplashScreen()) delete splash;
  mainDM_->SetNoticeTarget(nullptr);
  mainForm_.reset();
  mainDM_.reset();
  prefs_.reset();
  options_.reset();
}

std::unique_ptr<TEditorSession> StartEditor() {
  return std::make_unique<TEditorSession>();
}

int RunEditor(TEditorApplication& app) {
  vl::InstallDialogService(std::make_unique<vl::QtDialogService>());
  // A stop request from the system (a logout, `kill`, Ctrl+C) ends the editor as closing its window
  // does. Nobody may be there to answer anything: a program the editor waits for is ended, a
  // publish or preview under way is cancelled as its Cancel button does (it stops at its next file
  // and removes what it had half done), every event loop is left (an open dialog as if cancelled),
  // and once back here, with no command half done, the window closes without asking and unsaved
  // changes go to a recovery copy.
  bool stopRequested = false;
  vl::QuitOnSignals stopRequests([&stopRequested](int) {
    stopRequested = true;
    vl::ProgramRunner::SetStopping(true);
    TksProgress::SetStopping(true);
    QCoreApplication::exit(0);
  });
  std::unique_ptr<TEditorSession> session = StartEditor();
  // A request during start-up comes before the loop, which would not know of it.
  const int result = QCoreApplication::closingDown() || stopRequested ? 0 : app.exec();
  if (stopRequested) session->MainForm().CloseOnStopRequest();
  session.reset();
  return result;
}
