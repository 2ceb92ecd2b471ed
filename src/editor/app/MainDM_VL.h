#pragma once
// The editor's non-visual hub: it sets up the job log, the help file, the model host and the idle
// pump, removes the pasted pictures that dead runs left behind, owns the project documents (the
// document handler and its open project) and answers the main window's questions (title, help). Lives from
// start-up to the end of the program.

#include <memory>
#include <string>

#include "editor/base/EditorModelHost.h"
#include "editor/main/MainFormHost_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "platform/widgets/IdlePump.h"

class Preferences;
class QObject;

class TMainDM : public TMainFormHost {
 public:
  explicit TMainDM(Preferences& prefs);
  ~TMainDM() override;
  TMainDM(const TMainDM&) = delete;
  TMainDM& operator=(const TMainDM&) = delete;

  // Where the model's change notices go (the main window, once it exists).
  void SetNoticeTarget(QObject* target) { noticeTarget_ = target; }

  std::string GetTitle() const override;
  void ShowHelpContents() override;
  vl::IdlePump& Idle() override { return idle_; }
  Preferences& Prefs() override { return prefs_; }
  TProjectDocuments& Documents() override { return documents_; }

  // The replayer that previews start: program folder + "Elements/Start.exe".
  const std::string& ViewerProgram() const override { return viewerProgram_; }
  const std::string& HelpFile() const { return helpFile_; }

 private:
  Preferences& prefs_;
  TEditorModelHost host_;
  vl::ModelHost* previousHost_ = nullptr;
  vl::IdlePump idle_;
  QObject* noticeTarget_ = nullptr;
  std::string viewerProgram_;
  std::string helpFile_;
  // Last, so that the open project goes before the host and the preferences it uses.
  TProjectDocuments documents_;
};
