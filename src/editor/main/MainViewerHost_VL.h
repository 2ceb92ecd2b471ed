#pragma once
// The main window's side of the previewer: which list is active, the preview panel it docks into,
// the commands it runs by caption and the preferences it starts from.

#include "editor/viewers/ViewerHost_VL.h"

class TMainForm;
class Preferences;

// The command-table entry whose caption is `caption` ("&Delete File", "Preview", ...); -1 for none.
int CommandIndexByCaption(const std::string& caption);

class TMainViewerHost : public TViewerHost {
 public:
  TMainViewerHost(TMainForm& form, Preferences& prefs) : form_(form), prefs_(prefs) {}

  TVL_ListViewScrollBox* ActiveListView() const override;
  bool IsBrowserActive() const override;
  bool IsProjectActive() const override;
  QWidget* DockPreview(QWidget* control) override;
  void RunCommand(const std::string& caption) override;
  void OpenPreferences(const std::string& page) override;
  TViewerPreferences ViewerPreferences() const override;
  TProjectDocument* OpenDocument() const override;

 private:
  TMainForm& form_;
  Preferences& prefs_;
};
