#include "editor/main/MainCommands_VL.h"

#include "editor/project/ClipboardCommands_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/project/SlideCommands_VL.h"
#include "model/NodeData_Prj.h"

std::function<void()> TMainCommands::Handler(TCommandId id) {
  switch (id) {
    case TCommandId::Undo:
      return [this] { Undo(); };
    case TCommandId::DelSlide:
      return [this] { DeleteSlide(); };
    case TCommandId::DelFileInProject:
      return [this] { DeleteSlideAndFile(); };
    case TCommandId::Cut:
      return [this] { Cut(); };
    case TCommandId::Copy:
      return [this] { Copy(); };
    case TCommandId::Paste:
      return [this] { Paste(); };
    case TCommandId::InsertMenu:
      return [this] { InsertSlide(TCommandId::InsertMenu, TVLNodeData::KindMenu); };
    case TCommandId::InsertComplex:
      return [this] { InsertSlide(TCommandId::InsertComplex, TVLNodeData::KindFrame); };
    case TCommandId::InsertTemplate:
      return [this] { InsertSlide(TCommandId::InsertTemplate, TVLNodeData::KindSlide); };
    case TCommandId::InheritTransitions:
      return [this] { RunOnStrip(ClearTransitionSettings); };
    case TCommandId::InheritTimeOut:
      return [this] { RunOnStrip(ClearAutoAdvanceSettings); };
    case TCommandId::TransformToComplex:
      return [this] { RunOnStrip(TransformToComplexSlides); };
    default:
      return {};
  }
}

void TMainCommands::Undo() {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  if (!strip || !strip->Document().CanUndo()) return;
  // The step brings back other nodes: the previewer must not keep showing the old ones.
  context_.FreePreviewer();
  strip->Document().Undo();
  context_.ScheduleUsedMarks();
}

void TMainCommands::DeleteSlide() {
  context_.FreePreviewerUnlessDeleting();
  if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip()) DeleteSelectedSlides(*strip);
}

void TMainCommands::DeleteSlideAndFile() {
  context_.FreePreviewerUnlessDeleting();
  if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip()) DeleteSelectedSlidesAndFiles(*strip);
}

void TMainCommands::Cut() {
  RunOnStrip([](TEditStrip& strip) { CopySelectedSlides(strip, true); });
}

void TMainCommands::Copy() {
  if (context_.ProjectActive()) {
    RunOnStrip([](TEditStrip& strip) { CopySelectedSlides(strip, false); });
    return;
  }
  if (!context_.BrowserActive()) return;
  CopyNodesToClipboard(context_.SelectedBrowserNodes(), "");
}

void TMainCommands::Paste() {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  PasteFromClipboard(strip.get());
}

void TMainCommands::InsertSlide(TCommandId id, int kind) {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  if (!strip) return;
  const TProjectEdit edit = strip->Document().Edit(ProjectCaption(Command(id).Caption));
  context_.InsertNewSlide(kind);
}

void TMainCommands::RunOnStrip(void (*command)(TEditStrip&)) {
  if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip()) command(*strip);
}
