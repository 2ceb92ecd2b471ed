#pragma once
// How the replayer program's tests start it on a virtual X server.

#include <QProcessEnvironment>
#include <QString>
#include <string>

#include "TestEnvironment.h"

namespace vl::test {

// The environment in which a test runs the replayer on the display `display`: silent audio, X11, and the
// test's program folder `appDir`.
inline QProcessEnvironment ReplayerEnvironment(const QString& display, const QString& appDir) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("SDL_AUDIODRIVER", "dummy");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", display);
  environment.insert("VELLUMARK_APPDIR", appDir);
  // On a real display the desktop's D-Bus client keeps memory to the end, which is not the replayer's leak.
  if (const std::string leaks = DesktopLeakOptions(); !leaks.empty())
    environment.insert("LSAN_OPTIONS", QString::fromStdString(leaks));
  return environment;
}

}  // namespace vl::test
