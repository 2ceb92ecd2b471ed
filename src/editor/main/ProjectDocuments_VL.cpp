#include "editor/main/ProjectDocuments_VL.h"

#include <algorithm>
#include <filesystem>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/FileDialogStart.h"

namespace {
constexpr const char* kFilter = "Vellumark project|*.VLP;*.vlp";
constexpr const char* kDefaultExt = "VLP";

std::string FolderOf(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash);
}

}  // namespace

std::string NotOpenedText(const std::string& fileName, const std::string& reason, bool projectOpen) {
  // The reporter's runtime error ends by saying the program stops; the editor does not stop for a
  // file it could not read, it goes on without the project.
  static const std::string kStops = "\r\n\r\nTerminating program.\r\n";
  // A damaged file's own message says that it was not opened, which the first line here says too.
  static const std::string kNotOpened = " It was not opened.";
  std::string why = reason;
  if (why.ends_with(kStops)) why.erase(why.size() - kStops.size());
  if (why.ends_with(kNotOpened)) why.erase(why.size() - kNotOpened.size());
  return "The project \"" + fileName + "\" was not opened" +
         (projectOpen ? "; the project that was open stays open." : ", and no project is open now.") +
         "\r\n\r\n" + why;
}

std::string SaveFailedText(const std::string& reason) {
  return "There was a problem while trying to save the slide show project. (System message: " + reason +
         ")\n\nDo you want to save it under another name or in another folder? Your changes stay in the "
         "editor either way.";
}

std::string ChangedOnDiskText(const std::string& fileName) {
  return "The project file \"" + fileName +
         "\" was changed on disk since you opened or last saved it here, perhaps by another program or "
         "another Vellumark window.\n\nDo you want to replace it with your version?\n\nYes replaces "
         "the file on disk. No reloads the file from disk; your unsaved changes are then lost. Cancel "
         "saves nothing.";
}

std::string ReplacedMediaText(const std::string& fileName, const std::vector<TReplacedMedia>& replaced) {
  std::string text = "Some media files that the project \"" + fileName.substr(fileName.rfind('/') + 1) +
                     "\" names are missing or are not regular files. These files are used in their place:\n";
  const std::size_t listed = std::min(replaced.size(), kMaxListedReplacements);
  for (std::size_t i = 0; i < listed; ++i)
    text += "\n\"" + replaced[i].Named + "\"\n    is replaced by \"" + replaced[i].Used + "\"";
  if (replaced.size() > listed) text += "\n\n... and " + std::to_string(replaced.size() - listed) + " more.";
  return text +
         "\n\nSave the project to keep these files in it. Close it without saving to keep the files it "
         "names.";
}

std::string ProjectTitle(const std::string& appTitle, bool hasProject, const std::string& fileName,
                         bool recovered) {
  if (!hasProject) return appTitle;
  if (fileName.empty())
    return appTitle + (recovered ? " - (unnamed project, recovered)" : " - (unnamed project)");
  return appTitle + " - \"" + fileName.substr(fileName.rfind('/') + 1) + "\"" +
         (recovered ? " (recovered)" : "");
}

TStartupProject StartupProjectStep(bool loadLast, const std::string& lastProject, bool lastExists,
                                   bool createNew) {
  if (loadLast && !lastProject.empty())
    return lastExists ? TStartupProject::OpenLast : TStartupProject::Nothing;
  return createNew ? TStartupProject::CreateNew : TStartupProject::Nothing;
}

TProjectDocuments::TProjectDocuments() {
  handler_.PrjTypeText = "project";
  handler_.OnQueryOpen = [this](TksEditorDocHandler&, std::string& fileName) { return QueryOpen(fileName); };
  handler_.OnQuerySave = [this](TksEditorDocHandler&, std::string& fileName) { return QuerySave(fileName); };
  handler_.OnPrjNew = [this](TksEditorDocHandler&) { PrjNew(); };
  handler_.OnPrjRead = [this](TksEditorDocHandler&, const std::string& fileName) { PrjRead(fileName); };
  handler_.OnPrjOpen = [this](TksEditorDocHandler&) { PrjOpen(); };
  handler_.OnPrjSave = [this](TksEditorDocHandler&) { return PrjSave(); };
  handler_.OnQuerySaveOver = [this](TksEditorDocHandler&) { return QuerySaveOver(); };
  handler_.OnPrjClose = [this](TksEditorDocHandler&) { PrjClose(); };
  handler_.OnTestDirty = [this](TksEditorDocHandler&, bool& dirty) {
    // A recovered project holds changes that no project file has yet.
    dirty = Document() && (Document()->GetModified() || recovered_.has_value());
  };
}

TProjectDocuments::~TProjectDocuments() {
  OnViewCreated = nullptr;
  OnClosed = nullptr;
  handler_.DoClose();
}

TProjectDocument* TProjectDocuments::Document() const {
  return dynamic_cast<TProjectDocument*>(handler_.Document());
}

TPrjView* TProjectDocuments::View() const {
  return Document() != nullptr ? strip_.get() : nullptr;
}

std::string TProjectDocuments::Title(const std::string& appTitle) const {
  const TProjectDocument* document = Document();
  if (document != nullptr && recovered_) return ProjectTitle(appTitle, true, recovered_->Origin, true);
  return ProjectTitle(appTitle, document != nullptr, document ? document->FileName : std::string());
}

bool TProjectDocuments::OpenFile(const std::string& fileName) {
  return handler_.CloseQuery() && handler_.PrjOpen(fileName);
}

bool TProjectDocuments::OpenRecoveryCopy(const TRecoveryCopy& copy) {
  if (!handler_.CloseQuery()) return false;
  openingCopy_ = true;
  bool opened = false;
  try {
    opened = handler_.PrjOpen(copy.File);
  } catch (...) {
    openingCopy_ = false;
    throw;
  }
  openingCopy_ = false;
  if (!opened) return false;
  recovered_ = copy;
  TProjectDocument& document = *Document();
  document.AskWhereToSave = true;
  document.ProposedFileName = copy.Origin;
  document.SetModified(true);
  return true;
}

std::optional<TRecoveryCopy> TProjectDocuments::KeepForRecovery() {
  const TProjectDocument* document = Document();
  // Closed after this, the project is not declined: its old copy stays unless a new one replaces it.
  keepOnClose_ = true;
  if (document == nullptr || !handler_.IsDirty()) return std::nullopt;
  const TRecoveryCopy copy =
      recovered_ ? WriteRecoveryCopy(document->Project(), RecoveryFolder(), recovered_->Origin)
                 : WriteRecoveryCopy(document->Project());
  if (recovered_) DiscardRecoveryCopy(*recovered_);
  return copy;
}

std::string TProjectDocuments::LastProjectFile() const {
  const TProjectDocument* document = Document();
  if (document == nullptr) return {};
  return recovered_ ? recovered_->Origin : document->FileName;
}

bool TProjectDocuments::QueryOpen(std::string& fileName) {
  vl::FileDialogRequest request;
  request.initialDir = vl::FileDialogStart("");
  request.filter = kFilter;
  request.defaultExt = kDefaultExt;
  const vl::FileDialogAnswer answer = vl::Dialogs().OpenFile(request);
  if (!answer.accepted || answer.files.empty()) return false;
  fileName = answer.files.front();
  return true;
}

bool TProjectDocuments::QuerySave(std::string& fileName) {
  vl::FileDialogRequest request;
  // A save that failed because the file's folder is gone offers this dialog: it opens as near to
  // that folder as still exists.
  const std::string folder = FolderOf(fileName);
  request.initialDir = vl::FileDialogStart(vl::NearestExistingFolder(folder));
  // The name proposed is where the dialog opens: a name inside a folder that is gone would only fail
  // a second time when the user accepts it.
  std::error_code error;
  request.fileName =
      folder.empty() || std::filesystem::is_directory(folder, error)
          ? fileName
          : (std::filesystem::path(request.initialDir) / fileName.substr(folder.size() + 1)).string();
  request.filter = kFilter;
  request.defaultExt = kDefaultExt;
  // The document handler asks before it replaces a file; the dialog must not ask a second time.
  request.overwritePrompt = false;
  const vl::FileDialogAnswer answer = vl::Dialogs().SaveFile(request);
  if (!answer.accepted || answer.files.empty()) return false;
  fileName = answer.files.front();
  return true;
}

void TProjectDocuments::PrjNew() {
  diskStamp_ = {};
  // A new document starts with nothing to undo.
  auto created = std::make_unique<TProjectDocument>();
  strip_ = std::make_unique<TPrjView>(*created, StripParent);
  TPrjView& view = *strip_;
  handler_.SetDocument(std::move(created));
  if (OnViewCreated) OnViewCreated(view);
  view.Layout();
}

void TProjectDocuments::PrjRead(const std::string& fileName) {
  BusyScope busy;
  read_.reset();
  // Questions the user silenced for the previous project are asked again for this one.
  PrjMsgViewer().ResetNoToAll();
  // Read before the open project goes: a file that cannot be read leaves it open as it was.
  auto project = std::make_unique<TPrjDataSaved>();
  // Stamped before reading: a change made while it is read counts as made after.
  readStamp_ = vl::StampOf(fileName);
  try {
    project->LoadFromIniFile(fileName, true);
  } catch (const EAbort&) {
    throw;  // the program is asked to stop: nothing to say about the file
  } catch (const std::exception& e) {
    throw EFOpenError(NotOpenedText(fileName, e.what(), Document() != nullptr));
  }
  read_ = std::move(project);
}

void TProjectDocuments::PrjOpen() {
  VL_ASSERT(read_ != nullptr, "A project is opened that was not read");
  TProjectDocument& document = *Document();
  document.ReplaceProject(std::move(read_));
  // Views made for the nodes may mark them (a thumbnail's size); what was just read is not modified.
  document.SetModified(false);
  diskStamp_ = readStamp_;
  if (!openingCopy_) recent_.Add(document.FileName);
  // Files that stand in for missing ones are no part of the file yet: the person hears which, a save
  // keeps them and a close asks. The file itself stays as it is.
  if (const std::vector<TReplacedMedia> replaced = document.Project().TakeReplacedMedia();
      !replaced.empty()) {
    document.SetModified(true);
    PrjMsgViewer().Info(ReplacedMediaText(document.FileName, replaced));
  }
}

bool TProjectDocuments::PrjSave() {
  TProjectDocument& document = *Document();
  const std::string target = document.FileName;
  try {
    document.Project().SaveToIniFile(target);
  } catch (const std::exception& e) {
    // The edits are still here; a place that can be written (another folder, another disk) keeps them.
    if (vl::ShowMessage(vl::MsgKind::Error, SaveFailedText(e.what()), vl::mbYes | vl::mbNo, vl::mbYes) ==
        vl::ModalResult::Yes)
      return handler_.DoSaveAs();
    return false;
  }
  diskStamp_ = vl::StampOf(target);
  recent_.Add(target);
  // The recovered changes are in a file of the user's choosing now: the copy has done its work.
  if (recovered_) {
    DropSavedRecoveryCopy(*recovered_, target);
    recovered_.reset();
  }
  return true;
}

bool TProjectDocuments::QuerySaveOver() {
  const std::string fileName = Document()->FileName;
  const vl::FileStamp now = vl::StampOf(fileName);
  // A file that is gone holds nobody's work; one as this editor left it holds only its own.
  if (!now.exists || now == diskStamp_) return true;
  switch (vl::ShowMessage(vl::MsgKind::Warning, ChangedOnDiskText(fileName),
                          vl::mbYes | vl::mbNo | vl::mbCancel, vl::mbCancel)) {
    case vl::ModalResult::Yes:
      return true;
    case vl::ModalResult::No:
      // The project as it is on disk now takes the place of the edited one (nothing is asked: the
      // user chose to drop the changes). Nothing was saved.
      handler_.PrjOpen(fileName);
      return false;
    default:
      return false;
  }
}

void TProjectDocuments::PrjClose() {
  // Every close but the one after a stop request (KeepForRecovery) follows the question whether to
  // save, which a recovered project always gets: closed unsaved, it was declined.
  if (recovered_ && !keepOnClose_) DiscardRecoveryCopy(*recovered_);
  recovered_.reset();
  strip_.reset();
  if (OnClosed) OnClosed();
}
