#pragma once
// The one way the system starts other programs and hands documents and web addresses to the
// desktop. The installed launcher starts programs with an argument list (never through a shell) and
// opens documents with the desktop's opener (xdg-open); tests install a recording one.

#include <memory>
#include <string>
#include <vector>

namespace vl {

class ShellLauncher {
 public:
  virtual ~ShellLauncher() = default;
  // Starts Program detached with the arguments in Folder (empty: the current folder). True when it
  // started.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder) = 0;
  // Opens a document, folder or address with the program the desktop associates with it. True when
  // the opener could be started.
  virtual bool OpenDocument(const std::string& target) = 0;
};

// The installed launcher; the desktop one unless a test installed another.
ShellLauncher& Launcher();
// Installs a launcher and returns the one it replaces (null for the built-in desktop launcher);
// installing null restores the desktop launcher.
std::unique_ptr<ShellLauncher> InstallLauncher(std::unique_ptr<ShellLauncher> launcher);

}  // namespace vl
