#pragma once
// How the authoring program comes up, in order: the data folder, the colour warning on a display
// of 256 colours or fewer, the application title, the preferences (a widget, so made after the
// application object), the main data module, the splash screen when Config.dat asks for it, the
// registered forms, and the main window, which finishes start-up when it is shown.

#include <memory>

class Preferences;
class TEditorApplication;
class TMainDM;
class TMainForm;
class TOptionsForm;

class TEditorSession {
 public:
  TEditorSession();
  ~TEditorSession();
  TEditorSession(const TEditorSession&) = delete;
  TEditorSession& operator=(const TEditorSession&) = delete;

  TOptionsForm& Options() { return *options_; }
  TMainDM& MainDM() { return *mainDM_; }
  TMainForm& MainForm() { return *mainForm_; }

 private:
  std::unique_ptr<TOptionsForm> options_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<TMainDM> mainDM_;
  std::unique_ptr<TMainForm> mainForm_;
};

// Brings the editor up (the main window shown) and returns it; the caller runs the event loop.
std::unique_ptr<TEditorSession> StartEditor();

// The whole program: installs the real dialogs, starts the editor and runs the event loop.
int RunEditor(TEditorApplication& app);
