#pragma once
// How the replayer program's tests start it on a virtual X server.

#include <QProcessEnvironment>
#include <QString>

namespace vl::test {

// The environment in which a test runs the replayer on the display `display`: silent audio, X11, and the
// test's program folder `appDir`.
inline QProcessEnvironment ReplayerEnvironment(const QString& display, const QString& appDir) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("SDL_AUDIODRIVER", "dummy");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", display);
  environment.insert("VELLUMARK_APPDIR", appDir);
  return environment;
}

}  // namespace vl::test
