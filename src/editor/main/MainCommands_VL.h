#pragma once
// The work of the main window's commands that change the open project or copy from the focused list.
// The handlers reach the window only through a narrow context (TMainCommandContext): the project's
// strip and document, which list has the focus, and a few window services. The window binds its
// actions to Handler(); tests run the handlers on a fake context without a window.

#include <functional>
#include <memory>
#include <vector>

#include "editor/main/Commands_VL.h"
#include "editor/project/EditStrip_VL.h"

class TVLNodeData;

// What the handlers see of the main window.
class TMainCommandContext {
 public:
  virtual ~TMainCommandContext() = default;

  // The open project's strip as the editing commands see it (with its document); null without an
  // open project.
  virtual std::unique_ptr<TEditStrip> ProjectStrip() = 0;
  // The keyboard focus is in the project's strip / in the active browser list.
  virtual bool ProjectActive() const = 0;
  virtual bool BrowserActive() const = 0;
  // The nodes of the items selected in the active browser list, in its order.
  virtual std::vector<TVLNodeData*> SelectedBrowserNodes() const = 0;
  // Inserts a new slide of the node kind behind the current one and opens its editor; a slide whose
  // editor does not store it goes again.
  virtual void InsertNewSlide(int kind) = 0;
  // The previewer lets go of the nodes it shows: before slides go, unless the previewer itself runs
  // the delete (FreePreviewerUnlessDeleting), and before Undo puts other nodes in their place.
  virtual void FreePreviewerUnlessDeleting() = 0;
  virtual void FreePreviewer() = 0;
  // The Files tab's used marks follow the project after a change the strip did not make.
  virtual void ScheduleUsedMarks() = 0;
};

class TMainCommands {
 public:
  // context must outlive the controller.
  explicit TMainCommands(TMainCommandContext& context) : context_(context) {}

  // The handler of the command, or an empty one for the commands the window runs itself.
  std::function<void()> Handler(TCommandId id);

  // Undo: puts the last step back.
  void Undo();
  // Delete Slide, and Delete File (the slides with their files).
  void DeleteSlide();
  void DeleteSlideAndFile();
  // Cut and Copy of the focused list's selection: the strip's slides or the browser's files.
  void Cut();
  void Copy();
  // Paste into the open project; without one the user is told.
  void Paste();
  // Insert Index Slide, Insert Complex Slide and Insert Template Slide: one step named after the
  // command, in which a new slide of the kind goes in behind the current one.
  void InsertSlide(TCommandId id, int kind);
  // The strip commands that work on every or on the selected slides.
  void RunOnStrip(void (*command)(TEditStrip&));

 private:
  TMainCommandContext& context_;
};
