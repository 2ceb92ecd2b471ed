#pragma once
// The typed view of the Preferences dialog's controls, through which the rest of the editor reads
// and writes the user's preferences. It holds no state of its own.

#include <string>

#include "editor/main/PrefsRules_VL.h"
#include "editor/viewers/ViewerHost_VL.h"

class TElementStyles;
class TOptionsForm;

// The previewer's preferences as the dialog's check boxes hold them now.
TViewerPreferences ReadViewerPreferences(const TOptionsForm& form);

class Preferences {
 public:
  explicit Preferences(TOptionsForm& form) : form_(form) {}

  TOptionsForm& Form() const { return form_; }

  TThumbSize ThumbnailSize() const;
  void SetThumbnailSize(const TThumbSize& size);
  int ThumbnailStyle() const;
  bool ShowAssociatedIcons() const;
  int MaxRows() const;
  bool RealGfxInThumbnails() const;
  bool AutoEnhanceOnZoomRect() const;
  bool DualView() const;

  bool LoadLastProjectAtStartup() const;
  bool AutoCreateProjectAtStartup() const;
  bool HideIrrelevantMenus() const;
  bool SaveStartupFolderAtExit() const;
  bool FullscreenPreviewDefault() const;
  // "Auto show selected thumbnail in Preview Window."
  bool AutoPreview() const;
  // The settings a newly shown preview starts with.
  TViewerPreferences ViewerPreferences() const;

  std::string LastProject() const;
  void SetLastProject(const std::string& fileName);
  std::string StartupFolder() const;
  void SetStartupFolder(const std::string& folder);

  TElementStyles& PrefStyles() const;

  // Stores the controls' states (the main window does this when it closes).
  void Save() const;

 private:
  TOptionsForm& form_;
};
