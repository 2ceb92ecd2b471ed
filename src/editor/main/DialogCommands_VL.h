#pragma once
// The commands that open the editor's dialogs on the open project or on the current thumbnail:
// Output, Edit Settings, Settings, Defaults, Edit Contents and Preview Transitions, and the node
// views' edit operations (a slide opens the slide editor, a complex slide the frame editor). The
// main window owns one and connects its commands to it. The output wizard is made once per project
// and kept while the project stays open, so its pages and last destination stay between uses; the
// project settings dialog is kept by its own area.

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TMainForm;
class TOutputForm;
class TSlideNodeData;
class TVLNodeData;

class TDialogCommands {
 public:
  // Also installs the node views' edit operations and the transition previews' sample pictures.
  explicit TDialogCommands(TMainForm& main);
  ~TDialogCommands();
  TDialogCommands(const TDialogCommands&) = delete;
  TDialogCommands& operator=(const TDialogCommands&) = delete;

  // "Output...": the wizard on the open project.
  void Output();
  // "Edit Settings...": the project's settings; a cancel leaves no undo step.
  void EditProjectSettings();
  // "Settings...": the strip's selected slides when the strip has the focus, else the current item
  // of the focused browser alone.
  void EditThumbnailSettings();
  // "Defaults...": the global project defaults, written on OK.
  void EditDefaults();
  // "Edit Contents...": the current item's own editor. A slide of the project records the undo step
  // "Thumbnail -> Edit Contents" first, and drops it again when the editor changed nothing.
  void EditContents();
  // "Preview Transitions...": the transitions preview for browsing.
  void PreviewTransitions();

  // The output wizard once Output made it (tests reach it through this), else null.
  TOutputForm* OutputForm() const { return output_.get(); }
  // The open project was closed or replaced: its output wizard goes, so the next project's starts as
  // for a first publish (no "Test Result" of the other project's show, the first page, its defaults).
  void ProjectClosed();

  // The editors the node views open; true when they changed the node. Replaceable by tests.
  std::function<bool(TVLNodeData& node, QWidget* parent)> FrameEditor;
  std::function<bool(TSlideNodeData& node, QWidget* parent)> SlideEditor;

 private:
  // The current item's views' refresh after its node changed: caption, file information, thumbnail.
  void RefreshStripViews(const std::vector<int>& indexes);

  TMainForm& main_;
  std::unique_ptr<TOutputForm> output_;
  // What the last slide or frame editor said: did it change the node.
  bool lastEditChanged_ = false;
};
