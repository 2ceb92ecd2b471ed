#pragma once
// The editor's answers to the show model's calls (see model/ModelHost.h): change notices become the
// main window's posted messages 9 (project changed) and 10 (marked not modified); a missing media
// file is looked for through TVLUtils::LocateMissingFile; questions and silenceable notices go
// through the message viewer. What the preferences hold (default element styles, thumbnail size)
// and the open project come from providers that start-up installs, as the services here know no
// window.

#include <QPointer>
#include <functional>
#include <string>

#include "model/ModelHost.h"

class TEditorModelHost : public vl::ModelHost {
 public:
  // The main window's posted-message numbers for the two notices.
  static constexpr int kProjectChangedMessage = 9;
  static constexpr int kProjectNotModifiedMessage = 10;

  // Where the notices go (the main window); null drops them.
  std::function<QObject*()> NoticeTarget;
  std::function<TElementStyles*()> DefaultStyles;
  // The preferences' thumbnail size; 160 x 120 while none is installed.
  std::function<void(int&, int&)> ThumbnailSize;
  std::function<TPrjData*()> OpenProject;

  // A changed notice is posted once until the main window takes it (ChangedNoticeTaken): its handler
  // reads the project's state as it is then, so the many changes of one piece of work (a frame's
  // objects being laid out and loaded, each setter) need one message, not one each. A not-modified
  // notice posted meanwhile lets the next change post again, so that the window sees it afterwards.
  void ProjectChanged(const TPrjData* project) override;
  void ChangedNoticeTaken() { changedPendingFor_ = nullptr; }
  void ProjectNotModified(const TPrjData* project) override;
  bool LocateMissingFile(std::string& fileName, const TPrjData* project,
                         const std::string& description) override;
  TPrjData* CurrentProject() override;
  TElementStyles* DefaultElementStyles() override;
  void InformSilenceable(const std::string& id, const std::string& text) override;
  bool SaveAllProps() const override;
  void GetThumbnailSize(int& width, int& height) const override;
  bool ConfirmNoToAll(const std::string& text) override;
  void ResetNoToAll() override;

 private:
  void Post(int message);
  // The target a changed notice is on its way to (cleared when that target goes).
  QPointer<QObject> changedPendingFor_;
};
