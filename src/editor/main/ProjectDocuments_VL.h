#pragma once
// The open project as a document: the document handler's events for New, Open, Save, Save As and
// Close answered with the slide strip's project view, the recent-projects list, the window title
// and what start-up opens. The main data module owns it; the main window drives it and tells it
// where the strip goes.
//
// Opening reads the whole file before the open project goes: a file that cannot be read (missing,
// damaged) is refused with a message that names it, and the open project stays as it was.
//
// Saving over the project's own file first looks whether someone else (another editor, another
// program) changed the file since it was opened or last saved here; then it asks before replacing their
// work, and offers to reload the file instead.
//
// Saving writes the project file in one atomic replace. A save that fails says why and offers Save As;
// declined (or failed again), it keeps the old file, the old name and the "Modified" state, and stops
// the Close, New or Open that asked for it.
// Saving into another folder keeps every picture found (the model rebases the relative media paths).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/main/RecentProjects_VL.h"
#include "editor/project/ProjectRecovery_VL.h"
#include "pool/FileStamp.h"
#include "pool/kestroEditorDocHandler.h"

class QWidget;
class TPrjDataSaved;
class TPrjView;
class TProjectDocument;
struct TReplacedMedia;

// The window title: the application title, then " - " and the project's file name without its
// folder in double quotation marks, or " - (unnamed project)" while it has none. A recovered project
// (fileName: the project it came from) says so: " - \"Show.VLP\" (recovered)", " - (unnamed project,
// recovered)".
std::string ProjectTitle(const std::string& appTitle, bool hasProject, const std::string& fileName,
                         bool recovered = false);

// What the editor says when the project could not be saved for reason; it asks whether to save it
// elsewhere (Yes runs Save As).
std::string SaveFailedText(const std::string& reason);

// The question before a save over fileName when someone changed the file since it was opened or last
// saved here: Yes replaces it, No reloads it (the unsaved changes are dropped), Cancel saves nothing.
std::string ChangedOnDiskText(const std::string& fileName);

// What the editor says when a project file could not be read: the project is not opened and the
// editor goes on with the project that was open (projectOpen) or without one, then the reason
// (without the reporter's "Terminating program.").
std::string NotOpenedText(const std::string& fileName, const std::string& reason, bool projectOpen = false);

// What the editor says once a project is open whose file named media files that were missing (or no
// regular files) and that files found elsewhere or picked by the user stand in for: each file the project
// names with the file used in its place, the first kMaxListedReplacements of them and how many more, and
// what a save or a close without saving then keeps.
constexpr std::size_t kMaxListedReplacements = 10;
std::string ReplacedMediaText(const std::string& fileName, const std::vector<TReplacedMedia>& replaced);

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
  // Opens a recovery copy as OpenFile does. Until it is saved, it is the recovered project: the title
  // says so, it counts as changed, Save asks where (proposing the project it came from), and it is not
  // remembered as a recent or last project. Saved elsewhere, the copy goes; closed without saving
  // (the user declined it), it goes too.
  bool OpenRecoveryCopy(const TRecoveryCopy& copy);
  // The editor is stopped by the system: the open project's unsaved changes go to a new recovery copy
  // (nothing when there are none), which replaces the recovery copy it was opened from. Raises when no
  // copy could be written; the copy it was opened from then stays. Either way the project that is
  // closed next is not taken as declined.
  std::optional<TRecoveryCopy> KeepForRecovery();
  // The project file the next start opens again: the open project's, or for a recovered project the
  // project it came from ("" when none).
  std::string LastProjectFile() const;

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
  bool QuerySaveOver();
  void PrjClose();

  TksEditorDocHandler handler_;
  TRecentProjects recent_;
  // The project PrjRead read, until PrjOpen puts it in the fresh document.
  std::unique_ptr<TPrjDataSaved> read_;
  // The project file as PrjRead found it before reading, until PrjOpen takes it.
  vl::FileStamp readStamp_;
  // The document's file as this editor last read or wrote it.
  vl::FileStamp diskStamp_;
  // The recovery copy the open project was opened from, until it is saved elsewhere or closed.
  std::optional<TRecoveryCopy> recovered_;
  // Set while a recovery copy opens: it is no recent project.
  bool openingCopy_ = false;
  // Set by KeepForRecovery: the project closed next was not declined.
  bool keepOnClose_ = false;
  // The strip of the handler's document; it goes when the document does.
  std::unique_ptr<TPrjView> strip_;
};
