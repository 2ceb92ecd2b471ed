// Start: plays one published show full screen.

#include <sys/prctl.h>

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/QtDialogService.h"
#include "pool/ApplicationTitle.h"
#include "pool/DialogService.h"
#include "pool/ProgramFile.h"
#include "pool/QuitOnSignals.h"
#include "pool/kestroEssentials.h"
#include "replayer/QtPluginFolder.h"
#include "replayer/StartUp_VLV.h"
#include "replayer/players/ShowPlayerFactory.h"
#include "replayer/ui/MainF_VLV.h"

int main(int argc, char** argv) {
  // Started through the loader (as the single file starts it), the process bears the loader's name;
  // a person looking for the show among their running programs finds it under its own.
  if (vl::StartedThroughLoader()) {
    const std::string name = std::filesystem::path(vl::ProgramFile()).filename().string();
    ::prctl(PR_SET_NAME, name.c_str());
  }
  // Plugins come only from the folder that fits the Qt the replayer runs on, and the platform asked
  // for is one that folder holds: a desktop set up for Wayland still plays the show, under XWayland.
  const std::string pluginFolder = vl::KeepQtPluginsToOwnFolder();
  QApplication app(argc, argv);
  vl::ConfirmQtPluginFolder(pluginFolder);
  vl::SetApplicationTitle(vl::kReplayerTitle);
  QApplication::setApplicationName(vl::kReplayerTitle);
  vl::InstallDialogService(std::make_unique<vl::QtDialogService>());

  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr && !vl::DisplayIsUsable(screen->depth())) {
    // Qt draws nothing on such a display, its message boxes included (one would wait unseen for its
    // OK): the message goes to the terminal, and to the X server's own message window where the
    // desktop has one.
    const QString text = QString::fromStdString(vl::TooFewColorsMessage()).remove('\r').trimmed();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QProcess::startDetached("xmessage",
                            {"-center", QString(text).replace(QChar(0xBB), '>')});  // Latin-1 only
    return 1;
  }

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::error_code ec;
  const std::string current = std::filesystem::current_path(ec).string();
  const vl::TReplayerStart start = vl::ChooseReplayerStart(args, ksEssentials().AppDir(), current);
  if (!start.Error.empty()) {
    vl::ShowMessage(vl::MsgKind::Error, start.Error, vl::mbOK);
    return 1;
  }
  vl::SetReplayerProjectFile(start.ProjectFile);

  TMainForm form(start.ProjectFile, start.ShowSplash, std::make_unique<TShowPlayerFactory>());
  // A stop request from the system ends the show like Exit: the window closes, the loop ends, and
  // everything the show holds (the audio device first) is released on the way out.
  vl::QuitOnSignals stopRequests([&form](int) { form.EndShow(); });
  form.showFullScreen();
  return QApplication::exec();
}
