/*
 * Holds the main-window pointer in a file-local variable and derives the data folder, the
 * clipboard helper file and the clipboard MIME type from the writable root and the temporary
 * folder.
 */
#include "editor/base/Globals_Prj.h"

#include "editor/base/DataFolders_VL.h"
#include "pool/Assert.h"
#include "pool/kestroEssentials.h"

namespace {
QWidget* mainWindow = nullptr;
}

void SetMainWindowHandle(QWidget* window) { mainWindow = window; }

QWidget* MainWindowHandle() {
  VL_ASSERT(mainWindow != nullptr, "The main window is not set");
  return mainWindow;
}

// Computed on each call, so it follows WritableRoot's current choice.
std::string DataDir() { return WritableRoot() + "/Data"; }

std::string ClipboardHelperFile() { return ksEssentials().TempDir() + "Vellumark Clipboard Helper File.vln"; }

const char* ClipboardFormat() { return "application/x-vellumark-nodes"; }
