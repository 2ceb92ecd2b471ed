/*
 * Connects the previewer to the main window. Most methods forward to the window or the
 * preferences. RunCommand maps a caption to a command-table entry and triggers that entry's action
 * only when it is enabled.
 */
#include "editor/main/MainViewerHost_VL.h"

#include <QAction>

#include "editor/browsers/PrjView_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/Preferences_VL.h"

// A linear scan where the first exact match wins. The comparison includes any '&' accelerator
// marker, so "Delete File" does not match "&Delete File".
int CommandIndexByCaption(const std::string& caption) {
  const std::vector<TCommandDef>& table = CommandTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (caption == table[i].Caption) return static_cast<int>(i);
  return -1;
}

TVL_ListViewScrollBox* TMainViewerHost::ActiveListView() const {
  return form_.ActiveListView();
}

bool TMainViewerHost::IsBrowserActive() const {
  return form_.IsBrowserActive();
}

TProjectDocument* TMainViewerHost::OpenDocument() const {
  TPrjView* view = form_.ProjectView();
  return view != nullptr ? &view->Document() : nullptr;
}

bool TMainViewerHost::IsProjectActive() const {
  return form_.IsProjectActive();
}

QWidget* TMainViewerHost::DockPreview(QWidget* control) {
  return form_.DockPreview(control);
}

// An unknown caption is ignored. A disabled action is not triggered, so the previewer cannot run a
// command the window has disabled.
void TMainViewerHost::RunCommand(const std::string& caption) {
  const int index = CommandIndexByCaption(caption);
  if (index < 0) return;
  QAction* action = form_.Actions->Action(CommandTable()[static_cast<std::size_t>(index)].Id);
  if (action->isEnabled()) action->trigger();
}

void TMainViewerHost::OpenPreferences(const std::string& page) {
  form_.ShowPreferences(page);
}

TViewerPreferences TMainViewerHost::ViewerPreferences() const {
  return prefs_.ViewerPreferences();
}
