#pragma once
// TProjectDocument: the open project as the editor's document, without any widget. It owns the project,
// its file name, whether it changed since it was last saved, and the undo steps; the slide strip and
// the main window show it and listen to its notices.
//
// The project changes in one way: an edit (Edit, named by the undo step's caption) that lasts as long
// as the change is made. The edit takes the snapshot when it starts. When it ends, the step is kept
// only when the project's written form differs from the one it started with, so a command or form
// that was cancelled or changed nothing leaves no step; when it ends by an exception the step is
// dropped, since the change did not complete. An edit started while another is open belongs to the
// outer one: one command, one step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/project/UndoHandler_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "pool/kestroAbstractPrj.h"

class TProjectDocument;

// The caption of a step that changes the project as a whole, or one slide ("Thumbnail").
std::string ProjectCaption(const std::string& caption);
std::string ThumbnailCaption(const std::string& caption);

// What a listener is told.
struct TProjectNotice {
  enum class TKind {
    // An edit ended and kept its step.
    Edited,
    // The project was read from its file or put back by Undo: every view of its nodes is stale.
    // CurrentIndex: the slide to select (-1: none).
    Replaced,
    // The project's nodes are freed next (a file is read, a step put back): views let go of them.
    Releasing,
    // The document is going: after this notice nobody may reach it.
    Closing,
  };
  TKind Kind = TKind::Edited;
  int CurrentIndex = -1;
};

// One change of the project; see TProjectDocument::Edit.
class TProjectEdit {
 public:
  ~TProjectEdit();
  // The moved-from edit ends nothing.
  TProjectEdit(TProjectEdit&& other) noexcept;
  TProjectEdit(const TProjectEdit&) = delete;
  TProjectEdit& operator=(const TProjectEdit&) = delete;
  TProjectEdit& operator=(TProjectEdit&&) = delete;

 private:
  friend class TProjectDocument;
  TProjectEdit(TProjectDocument& document, const std::string& caption);

  TProjectDocument& document_;
  // Expires with the document: an edit whose document went (closed while a form was open) ends
  // without touching it.
  std::weak_ptr<void> documentLife_;
  bool active_ = true;
  // False for an edit inside another: the outer one decides.
  bool outermost_ = false;
  int exceptions_ = 0;
  std::string before_;
};

class TProjectDocument : public TksAbstractPrj {
 public:
  using TListener = std::function<void(const TProjectNotice&)>;

  // Keeps a listener listening for as long as it lives; it may outlive the document.
  class TSubscription {
   public:
    TSubscription() = default;
    ~TSubscription();
    TSubscription(TSubscription&& other) noexcept;
    TSubscription& operator=(TSubscription&& other) noexcept;
    TSubscription(const TSubscription&) = delete;
    TSubscription& operator=(const TSubscription&) = delete;

   private:
    friend class TProjectDocument;
    struct TState;
    TSubscription(std::weak_ptr<TState> state, int id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<TState> state_;
    int id_ = 0;
  };

  // An empty project with change notices on, not modified, nothing to undo.
  TProjectDocument();
  ~TProjectDocument() override;

  TPrjDataSaved& Project() { return *project_; }
  const TPrjDataSaved& Project() const { return *project_; }

  // The project's modified state (settings, own flag or any node).
  bool GetModified() const override;
  void SetModified(bool value) override;

  // Reads the project from the file under the document's name; not modified. A damaged file keeps
  // the nodes read before the fault (listeners are told of them) and the error propagates.
  void LoadFromFile(const std::string& fileName);
  // Takes project in place of the open one, keeping the document's file name and turning its change
  // notices on; listeners are told, with the slide to select.
  void ReplaceProject(std::unique_ptr<TPrjDataSaved> project, int currentIndex = -1);

  // Starts a change of the project described by caption (as ProjectCaption or ThumbnailCaption
  // give it, or plain); see the file comment.
  [[nodiscard]] TProjectEdit Edit(const std::string& caption) { return TProjectEdit(*this, caption); }

  bool CanUndo() const { return undo_.CanUndo(); }
  // The newest step's description in single quotation marks, or "".
  std::string UndoDescription() const { return undo_.GetUndoDescription(); }
  // "&Undo " + UndoDescription().
  std::string UndoActionCaption() const { return undo_.UndoActionCaption(); }
  // Puts the newest step's project back (listeners are told) and forgets every step.
  void Undo();
  // Forgets every step (a change that cannot be taken back makes the older steps wrong).
  void ClearUndo() { undo_.Clear(); }

  // The current slide, which a step selects again when it is undone; the strip that shows the
  // document answers it (-1 without one).
  std::function<int()> CurrentSlide;

  [[nodiscard]] TSubscription Listen(TListener listener);

 private:
  friend class TProjectEdit;
  class TUndoInto;
  void Notify(const TProjectNotice& notice);

  std::unique_ptr<TPrjDataSaved> project_;
  TUndoHandler undo_;
  int openEdits_ = 0;
  std::shared_ptr<TSubscription::TState> listeners_;
};

// The project as its writer puts it, built in memory: the settings, the element styles and every
// node. Pasted pictures are not saved and nothing of the project changes; two projects with the
// same text save the same file.
std::string ProjectText(TPrjDataSaved& project);
