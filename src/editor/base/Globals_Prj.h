#pragma once
// Global values of the authoring program: the main window, the data folder and the node clipboard.

#include <string>

class QWidget;

// The editor's main window, set when it is created and cleared when it is destroyed.
void SetMainWindowHandle(QWidget* window);
// The main window; asserts that it is set.
QWidget* MainWindowHandle();

// The folder "Data" in the program's writable folder (the program folder when the user may write
// there, see DataFolders_VL.h).
std::string DataDir();

// The node file through which copied nodes travel: the temporary folder +
// "Vellumark Clipboard Helper File.vln".
std::string ClipboardHelperFile();

// The clipboard format (a MIME type here) under which nodes are copied.
const char* ClipboardFormat();
