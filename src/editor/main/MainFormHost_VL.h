#pragma once
// What the main window needs from the program that assembles it (the main data module): the
// window title, help, the idle pump, the preferences and the project documents. The main window knows this
// interface, not the start-up code behind it.

#include <string>

class Preferences;
class TProjectDocuments;
namespace vl {
class IdlePump;
}

class TMainFormHost {
 public:
  virtual ~TMainFormHost() = default;
  // The application title, with the open project's name when there is one.
  virtual std::string GetTitle() const = 0;
  // Opens the help contents.
  virtual void ShowHelpContents() = 0;
  virtual vl::IdlePump& Idle() = 0;
  virtual Preferences& Prefs() = 0;
  virtual TProjectDocuments& Documents() = 0;
  // The replayer that previews run.
  virtual const std::string& ViewerProgram() const = 0;
};
