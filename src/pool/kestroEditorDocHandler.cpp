/*
 * Carries out the document commands by calling the application's event handlers in a fixed order
 * while owning the current document. Every command that would drop the document passes CloseQuery
 * first, which may save. Save and Save As meet in SaveDocument and DoSaveAs, which set the
 * FileName that OnPrjSave writes to and restore the old name when the save fails or raises.
 */
#include "pool/kestroEditorDocHandler.h"

#include <filesystem>
#include <system_error>

#include "pool/DialogService.h"
#include "pool/SystemPath.h"
#include "pool/kestroError.h"

namespace {

// The error_code overloads make an unreadable path count as missing instead of raising; an empty
// name or a folder is not a file.
bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return !fileName.empty() && std::filesystem::exists(fileName, ec) &&
         !std::filesystem::is_directory(fileName, ec);
}

}  // namespace

bool TksEditorDocHandler::New() {
  if (!CloseQuery()) return false;
  DoNew();
  return true;
}

bool TksEditorDocHandler::Open() {
  if (!CloseQuery()) return false;
  std::string fileName;
  if (!QueryOpen(fileName)) return false;
  return PrjOpen(fileName);
}

bool TksEditorDocHandler::Save() {
  return SaveDocument();
}

bool TksEditorDocHandler::SaveAs() {
  return DoSaveAs();
}

bool TksEditorDocHandler::Close() {
  if (!CloseQuery()) return false;
  DoClose();
  return true;
}

bool TksEditorDocHandler::PrjOpen(const std::string& name) {
  ksError().Require(!name.empty(), "", "PrjOpen");
  // Whatever named the file (a dialog, the recent list, a preference written by hand), the document
  // holds it in full: what is read against its folder later (pictures, sounds, the output's
  // destination, a run from another working folder) must not depend on the working folder.
  const std::string fileName = vl::SystemAbsolutePath(name).string();
  if (!FileExists(fileName)) {
    ksError().Inform("The file " + fileName + " does not exist.", "");
    return false;
  }
  // OnPrjRead runs before DoNew, so if it raises the current document is still in place; only then
  // is the old document closed and a fresh one made.
  if (OnPrjRead) OnPrjRead(*this, fileName);
  DoNew();
  // A fresh document exists only if OnPrjNew handed one over with SetDocument.
  if (document_ == nullptr) {
    ksError().Require(false, "no document was created", "PrjOpen");
    return false;
  }
  document_->FileName = fileName;
  if (OnPrjOpen) OnPrjOpen(*this);
  return true;
}

bool TksEditorDocHandler::CloseQuery() {
  if (document_ == nullptr || !IsDirty()) return true;
  vl::ModalResult answer =
      vl::ShowMessage(vl::MsgKind::Confirmation, "Save changes to the current " + GetPrjTypeText() + "?",
                      vl::mbYes | vl::mbNo | vl::mbCancel);
  switch (answer) {
    case vl::ModalResult::Yes:
      // Yes gives the outcome of the save, so a failed or declined save keeps the document and
      // stops the command; Cancel or a closed box stops it too.
      return SaveDocument();
    case vl::ModalResult::No:
      return true;
    default:
      return false;
  }
}

bool TksEditorDocHandler::IsDirty() {
  bool dirty = false;
  if (OnTestDirty) OnTestDirty(*this, dirty);
  return dirty;
}

bool TksEditorDocHandler::QueryOpen(std::string& fileName) {
  return OnQueryOpen ? OnQueryOpen(*this, fileName) : false;
}

bool TksEditorDocHandler::QuerySave(std::string& fileName) {
  return OnQuerySave ? OnQuerySave(*this, fileName) : false;
}

void TksEditorDocHandler::DoNew() {
  DoClose();
  if (OnPrjNew) OnPrjNew(*this);
}

bool TksEditorDocHandler::DoSave() {
  return OnPrjSave ? OnPrjSave(*this) : false;
}

void TksEditorDocHandler::DoClose() {
  if (document_ == nullptr) return;
  if (OnClosePreview) OnClosePreview();
  // The document is moved out before it is freed, so Document() already gives null while it is
  // destroyed and when OnPrjClose runs.
  std::unique_ptr<TksAbstractPrj> closing = std::move(document_);
  closing.reset();
  if (OnPrjClose) OnPrjClose(*this);
}

bool TksEditorDocHandler::SaveDocument() {
  if (document_ == nullptr || document_->FileName.empty() || document_->AskWhereToSave) return DoSaveAs();
  if (OnQuerySaveOver && !OnQuerySaveOver(*this)) return false;
  return DoSave();
}

bool TksEditorDocHandler::DoSaveAs() {
  if (document_ == nullptr) return false;
  // The dialog starts with the proposed name for a recovery copy, else the current name.
  std::string fileName = document_->AskWhereToSave ? document_->ProposedFileName : document_->FileName;
  if (!QuerySave(fileName) || fileName.empty()) return false;
  if (FileExists(fileName) &&
      vl::ShowMessage(vl::MsgKind::Confirmation,
                      "The file \"" + fileName + "\" already exists. Do you want to replace it?",
                      vl::mbOK | vl::mbCancel) != vl::ModalResult::OK)
    return false;
  const std::string oldName = document_->FileName;
  // FileName is set before DoSave because OnPrjSave saves under FileName; the old name comes back
  // when the save fails or raises, each time only if a handler left a document.
  document_->FileName = fileName;
  bool saved = false;
  try {
    saved = DoSave();
  } catch (...) {
    if (document_ != nullptr) document_->FileName = oldName;
    throw;
  }
  if (document_ != nullptr) {
    if (!saved) {
      document_->FileName = oldName;
    } else {
      document_->AskWhereToSave = false;
      document_->ProposedFileName.clear();
    }
  }
  return saved;
}
