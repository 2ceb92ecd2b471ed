#pragma once
// The project as the authoring program keeps it: a project with its own element styles, written to
// its project file by the project writer, read back with its styles, and deep-copied for undo,
// publishing and the preview.

#include <memory>
#include <string>

#include "model/ElementStyles_Prj.h"
#include "model/PrjData_Prj.h"

class TPrjDataSaved : public TPrjData {
 public:
  // An empty project whose styles inherit from the host's default element styles (none without host).
  TPrjDataSaved();
  ~TPrjDataSaved() override;

  // Reads the project and then its element styles from the same file.
  void LoadFromIniFile(const std::string& fileName, bool convert) override;
  // Writes the project to fileName (replacing it atomically) as the current format version and marks
  // the project not modified. On failure the old file stays, the project keeps its file name and
  // stays modified, and the error propagates.
  virtual void SaveToIniFile(const std::string& fileName);
  // A deep copy of source: its settings (values, parent and modified flag), its file name and a clone
  // of every node. Styles, NotifyChanges and the source's own modified flag are not copied; every
  // inserted node marks this project modified.
  void Assign(const TPrjDataSaved& source);

  bool HasNodeOfKind(int kind) const;
  // Whether an audio node before index names a ".mid", ".midi" or ".mp3" file.
  bool HasMusicBefore(int index) const;

  std::unique_ptr<TElementStyles> Styles;
};
