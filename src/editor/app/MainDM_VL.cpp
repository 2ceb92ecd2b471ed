/*
 * Builds and tears down the editor's hub. The constructor points the job log at its file, clears
 * what dead runs left in the temporary folder, and installs a model host whose callbacks read the
 * preferences and documents when asked. The destructor undoes this in reverse, putting back the
 * host it replaced.
 */
#include "editor/app/MainDM_VL.h"

#include <filesystem>

#include "editor/base/Config_VL.h"
#include "editor/base/DataFolders_VL.h"
#include "editor/base/JobLog_Prj.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/base/PastedPictures_VL.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/main/Preferences_VL.h"
#include "editor/project/PreviewRun_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/ImageNodes_Prj.h"
#include "pool/ApplicationTitle.h"
#include "pool/ShellLauncher.h"
#include "pool/kestroEssentials.h"
#include "publish/SingleFileOutput_Prj.h"

TMainDM::TMainDM(Preferences& prefs) : prefs_(prefs) {
  TPrjJobLog& log = PrjJobLog();
  log.FileName = JobLogFileName();
  log.Level = PrjConfig().LogLevel;
  log.LogAction("Program started", 2);

  helpFile_ = PrjConfig().HelpFilename;
  // What editors and publishing runs that were killed left in the temporary folder.
  const std::string temp = ksEssentials().TempDir();
  RemoveDeadPastedPictureFolders(temp, ProcessIsAlive);
  vl::TPreviewRun::RemoveDeadPreviewFolders(temp);
  RemoveDeadSingleFileWorkFolders(temp);
  viewerProgram_ = ksEssentials().AppPath() + "Elements/Start.exe";

  host_.NoticeTarget = [this] { return noticeTarget_; };
  host_.DefaultStyles = [this] { return &prefs_.PrefStyles(); };
  // Both sizes come back through the out-parameters, read from the preferences on each call.
  host_.ThumbnailSize = [this](int& width, int& height) {
    const TThumbSize size = prefs_.ThumbnailSize();
    width = size.Width;
    height = size.Height;
  };
  // Read on each call, so the host sees whichever document is open then, or null when none is.
  host_.OpenProject = [this]() -> TPrjData* {
    TProjectDocument* document = documents_.Document();
    return document ? &document->Project() : nullptr;
  };
  // The replaced host is kept so that the destructor can reinstall it.
  previousHost_ = vl::InstallModelHost(&host_);
}

TMainDM::~TMainDM() {
  // The document closes first, while the host it may call on is still installed.
  documents_.Handler().DoClose();
  vl::InstallModelHost(previousHost_);
  TImageNodeData::RemovePastedPictures();
  vl::TPreviewRun::RemovePreviewFolder();
  // With this run's own folders gone, an empty temporary folder is left to nobody.
  ksEssentials().RemoveEmptyTempDirs();
  FreePrjConfig();
}

std::string TMainDM::GetTitle() const {
  return documents_.Title(vl::ApplicationTitle());
}

void TMainDM::ShowHelpContents() {
  // The error_code overload throws nothing; a check that fails returns false and so counts as
  // missing.
  std::error_code error;
  if (!std::filesystem::exists(helpFile_, error)) {
    PrjMsgViewer().Error("The help file \"" + helpFile_ + "\" is missing");
    return;
  }
  if (!vl::Launcher().OpenDocument(helpFile_))
    PrjMsgViewer().Error("Unable to open the help file \"" + helpFile_ + "\"");
}
