#pragma once
// The New, Open, Save, Save As and Close commands of a single-document editor. The handler asks
// whether to save unsaved changes and before replacing a file, and owns the current document; the
// application does the real work in the event handlers (create, load, save, choose names, tell
// whether the document is dirty).
//
// A save that fails is never taken for a success: OnPrjSave returns whether it worked, and every
// command that would drop unsaved changes stops when their save failed. A failed Save As keeps the
// document's old file name. Exceptions of the handlers propagate.

#include <functional>
#include <memory>
#include <string>

#include "pool/kestroAbstractPrj.h"

class TksEditorDocHandler {
 public:
  using QueryFileEvent = std::function<bool(TksEditorDocHandler& sender, std::string& fileName)>;
  using NotifyEvent = std::function<void(TksEditorDocHandler& sender)>;

  TksEditorDocHandler() = default;
  virtual ~TksEditorDocHandler() = default;
  TksEditorDocHandler(const TksEditorDocHandler&) = delete;
  TksEditorDocHandler& operator=(const TksEditorDocHandler&) = delete;

  // "project" while empty.
  std::string GetPrjTypeText() const { return PrjTypeText.empty() ? "project" : PrjTypeText; }
  std::string PrjTypeText;

  // Ask the user for a file name; true when one was chosen.
  QueryFileEvent OnQueryOpen;
  QueryFileEvent OnQuerySave;
  // Creates the new document and hands it over with SetDocument.
  NotifyEvent OnPrjNew;
  // Reads the file to open while the current document is still there; raising ends the open and the
  // current document stays. May stay unset.
  std::function<void(TksEditorDocHandler& sender, const std::string& fileName)> OnPrjRead;
  // Loads the document's FileName into the fresh document (what OnPrjRead read, when it is set).
  NotifyEvent OnPrjOpen;
  NotifyEvent OnPrjClose;
  // Saves the document under its FileName; false when saving failed (the handler has told the user).
  std::function<bool(TksEditorDocHandler& sender)> OnPrjSave;
  // Asked before a save over the document's own file (Save, and the save that Close, New and Open
  // offer), not after Save As; false stops that save (the user kept the file as it is). May stay unset.
  std::function<bool(TksEditorDocHandler& sender)> OnQuerySaveOver;
  std::function<void(TksEditorDocHandler& sender, bool& dirty)> OnTestDirty;
  // Kept for the application; the handler itself never fires it.
  std::function<void(TksEditorDocHandler& sender, bool& canClose)> OnPrjCloseQuery;
  // Closes and frees the editor's preview window when one exists; runs before the document goes.
  std::function<void()> OnClosePreview;

  TksAbstractPrj* Document() const { return document_.get(); }
  void SetDocument(std::unique_ptr<TksAbstractPrj> document) { document_ = std::move(document); }

  // Each command gives true when it was carried out.
  bool New();
  bool Open();
  bool Save();
  bool SaveAs();
  bool Close();
  // Opens a given file: OnPrjRead, then a fresh document through DoNew, then OnPrjOpen. A missing
  // file is only reported, and a file OnPrjRead refuses raises; the current document stays. A name
  // relative to the working folder is made full first (vl::SystemAbsolutePath).
  bool PrjOpen(const std::string& fileName);
  // True when the current document may be dropped (saved, not dirty, or the user said No).
  bool CloseQuery();
  bool IsDirty();
  bool QueryOpen(std::string& fileName);
  bool QuerySave(std::string& fileName);
  void DoNew();
  bool DoSave();
  void DoClose();
  // Save As for a document without a file of its own (no FileName, or AskWhereToSave),
  // else OnQuerySaveOver and the save under its FileName.
  bool SaveDocument();
  bool DoSaveAs();

 private:
  std::unique_ptr<TksAbstractPrj> document_;
};
