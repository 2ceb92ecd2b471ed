#pragma once
// The open project as a document: the document handler's events for New, Open, Save, Save As and
// Close answered with the slide strip's project view, the recent-projects list, the window title
// and what start-up opens. The main data module owns it; the main window drives it and tells it
// where the strip goes.
//
// Opening reads the whole file before the open project goes: a file that cannot be read (missing,
// damaged) is refused with a message that names it, and the open project stays as it was.
//
// Saving writes the project file in one atomic replace. A save that fails says so, keeps the old
// file, the old name and the "Modified" state, and stops the Close, New or Open that asked for it.
// Saving into another folder keeps every picture found (the model rebases the relative media paths).

#include <functional>
#include <memory>
#include <string>

#include "editor/main/RecentProjects_VL.h"
#include "pool/kestroEditorDocHandler.h"

class QWidget;
class TPrjDataSaved;
class TPrjView;
class TProjectDocument;

// The window title: the application title, then " - " and the project's file name without its
// folder in double quotation marks, or " - (unnamed project)" while it has none.
std::string ProjectTitle(const std::string& appTitle, bool hasProject, const std::string& fileName);

// What the editor says when a project file could not be read: the project is not opened and the
// editor goes on with the project that was open (projectOpen) or without one, then the reason
// (without the reporter's "Terminating program.").
std::string NotOpenedText(const std::string& fileName, const std::string& reason, bool projectOpen = false);

// What start-up opens once the window shows.
enum class TStartupProject { Nothing, OpenLast, CreateNew };
// Loading the last project wins when it is asked for and one is named, even when its file is gone
// (then nothing opens: no box, no empty project in its place); else a new project when asked for.
TStartupProject StartupProjectStep(bool loadLast, const std::string& lastProject, bool lastExists,
                                   bool createNew);

class TProjectDocuments {
 public:
  TProjectDocuments();
  ~TProjectDocuments();
  TProjectDocuments(const TProjectDocuments&) = delete;
  TProjectDocuments& operator=(const TProjectDocuments&) = delete;

  TksEditorDocHandler& Handler() { return handler_; }
  // The open project's document and the strip that shows it, or null.
  TProjectDocument* Document() const;
  TPrjView* View() const;
  TRecentProjects& Recent() { return recent_; }
  std::string Title(const std::string& appTitle) const;

  // Opens the file when the open project may be dropped; false when refused or not opened.
  bool OpenFile(const std::string& fileName);

  // The panel the new project's strip goes into (the main window's slide strip panel).
  QWidget* StripParent = nullptr;
  // A new project's document and its strip exist: show the strip and hook both up.
  std::function<void(TPrjView&)> OnViewCreated;
  // The project is gone: hide the strip.
  std::function<void()> OnClosed;

 private:
  bool QueryOpen(std::string& fileName);
  bool QuerySave(std::string& fileName);
  void PrjNew();
  void PrjRead(const std::string& fileName);
  void PrjOpen();
  bool PrjSave();
  void PrjClose();

  TksEditorDocHandler handler_;
  TRecentProjects recent_;
  // The project PrjRead read, until PrjOpen puts it in the fresh document.
  std::unique_ptr<TPrjDataSaved> read_;
  // The strip of the handler's document; it goes when the document does.
  std::unique_ptr<TPrjView> strip_;
};
