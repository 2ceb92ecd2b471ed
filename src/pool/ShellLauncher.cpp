/*
 * Routes every launch through one ShellLauncher. A static desktop launcher built on
 * QProcess::startDetached is used unless a launcher sits in the function-static slot, which then
 * takes its place until it is replaced or cleared.
 */
#include "pool/ShellLauncher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vl {
namespace {

class DesktopLauncher : public ShellLauncher {
 public:
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override {
    QStringList args;
    for (const auto& a : arguments) args << QString::fromStdString(a);
    // Program and arguments go to startDetached as a list, so no shell reads them.
    return QProcess::startDetached(QString::fromStdString(program), args, QString::fromStdString(folder));
  }
  bool OpenDocument(const std::string& target) override {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(target)});
  }
};

std::unique_ptr<ShellLauncher>& Installed() {
  static std::unique_ptr<ShellLauncher> launcher;
  return launcher;
}

}  // namespace

ShellLauncher& Launcher() {
  static DesktopLauncher desktop;
  auto& installed = Installed();
  return installed ? *installed : desktop;
}

std::unique_ptr<ShellLauncher> InstallLauncher(std::unique_ptr<ShellLauncher> launcher) {
  // The slot is emptied before the new launcher moves in, so the caller gets sole ownership of the
  // old one.
  auto previous = std::move(Installed());
  Installed() = std::move(launcher);
  return previous;
}

}  // namespace vl
