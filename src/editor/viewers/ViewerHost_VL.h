#pragma once
// What the previewer needs from the main window. The main window implements it; the previewer knows
// only this interface, so it can be built and tested without the window.

#include <string>

class QWidget;
class TProjectDocument;
class TVL_ListViewScrollBox;

// The previewer's preferences, as the preferences dialog holds them.
struct TViewerPreferences {
  bool EnlargeToFit = false;
  bool ShrinkToFit = true;
  bool Quality = false;
  bool Center = true;
  bool Tile = false;
  bool QuitOnClick = true;
  bool ShowMenu = true;
  // Closing a preview opened from a list docks it into the main window again.
  bool EmbedWhenClosed = true;
  // The previous picture is shown below the current one.
  bool DualView = false;
  // A rectangle zoom turns the quality enhancement on.
  bool AutoEnhanceOnZoomRect = true;
};

class TViewerHost {
 public:
  virtual ~TViewerHost() = default;

  // The list with the focus (browser or slide strip), or null.
  virtual TVL_ListViewScrollBox* ActiveListView() const = 0;
  // The keyboard focus is in a browser list / in the project's slide strip.
  virtual bool IsBrowserActive() const = 0;
  virtual bool IsProjectActive() const = 0;

  // With a control: the main window shows its preview panel, moves the control into it (filling it),
  // gives it the previewer's docked pop-up menu and returns the panel. With null: the control docked
  // before is handed back (the previewer reparents it) and null is returned.
  virtual QWidget* DockPreview(QWidget* control) = 0;

  // Runs one of the main window's commands by its caption: "&Delete", "&Delete File", "Delete Slide"
  // and "Preview" (which hides the preview panel).
  virtual void RunCommand(const std::string& caption) = 0;
  // Opens the preferences dialog on the named page ("Slide &Previewer").
  virtual void OpenPreferences(const std::string& page) = 0;

  virtual TViewerPreferences ViewerPreferences() const = 0;

  // The open project's document, through which the previewer changes the project's slides; null
  // while no project is open (then only nodes outside a project are shown).
  virtual TProjectDocument* OpenDocument() const { return nullptr; }
};
