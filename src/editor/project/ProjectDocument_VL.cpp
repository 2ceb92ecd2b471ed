#include "editor/project/ProjectDocument_VL.h"

#include <exception>
#include <map>
#include <utility>

#include "model/PrjIniFileSaver_Prj.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"

std::string ProjectCaption(const std::string& caption) {
  return "Project -> " + caption;
}

std::string ThumbnailCaption(const std::string& caption) {
  return "Thumbnail -> " + caption;
}

std::string ProjectText(TPrjDataSaved& project) {
  // The writer without project, as for the clipboard: pasted pictures stay where they are and the
  // nodes are written detached from their owner, their media paths in full.
  TPrjIniFileSaver saver;
  saver.OpenFile();
  if (project.Styles) {
    project.Styles->SaveToIni(*saver.Ini, "Project", -1);
    project.Styles->Ini = nullptr;
  }
  project.Settings->SaveToIni(*saver.Ini, -1, -1);
  for (int i = 0; i < project.GetCount(); ++i)
    if (TVLNodeData* node = project.GetItem(i)) saver.VisitNodeAt(*node, i);
  saver.WriteNodeCount(project.GetCount());
  return saver.Ini->GetText();
}

// ---------------------------------------------------------------------------------------------------
// Listeners

struct TProjectDocument::TSubscription::TState {
  std::map<int, TListener> listeners;
  int nextId = 1;
};

TProjectDocument::TSubscription::~TSubscription() {
  if (const std::shared_ptr<TState> state = state_.lock()) state->listeners.erase(id_);
}

TProjectDocument::TSubscription::TSubscription(TSubscription&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
  other.state_.reset();
}

TProjectDocument::TSubscription& TProjectDocument::TSubscription::operator=(TSubscription&& other) noexcept {
  if (this == &other) return *this;
  if (const std::shared_ptr<TState> state = state_.lock()) state->listeners.erase(id_);
  state_ = std::move(other.state_);
  id_ = other.id_;
  other.state_.reset();
  return *this;
}

TProjectDocument::TSubscription TProjectDocument::Listen(TListener listener) {
  VL_ASSERT(listener != nullptr, "A project listener needs a function");
  const int id = listeners_->nextId++;
  listeners_->listeners.emplace(id, std::move(listener));
  return TSubscription(listeners_, id);
}

void TProjectDocument::Notify(const TProjectNotice& notice) {
  // A listener may stop listening (or others) while it is told: each one still there is told once.
  std::vector<int> ids;
  for (const auto& [id, listener] : listeners_->listeners) ids.push_back(id);
  const std::shared_ptr<TSubscription::TState> state = listeners_;
  for (const int id : ids) {
    const auto found = state->listeners.find(id);
    if (found == state->listeners.end()) continue;
    const TListener listener = found->second;
    listener(notice);
  }
}

// ---------------------------------------------------------------------------------------------------
// Edits

TProjectEdit::TProjectEdit(TProjectDocument& document, const std::string& caption)
    : document_(document),
      documentLife_(document.listeners_),
      outermost_(document.openEdits_ == 0),
      exceptions_(std::uncaught_exceptions()) {
  ++document_.openEdits_;
  if (!outermost_) return;
  try {
    before_ = ProjectText(document_.Project());
    document_.undo_.Record(caption, document_.Project(),
                           document_.CurrentSlide ? document_.CurrentSlide() : -1);
  } catch (...) {
    --document_.openEdits_;
    throw;
  }
}

TProjectEdit::TProjectEdit(TProjectEdit&& other) noexcept
    : document_(other.document_),
      documentLife_(std::move(other.documentLife_)),
      outermost_(other.outermost_),
      exceptions_(other.exceptions_),
      before_(std::move(other.before_)) {
  other.active_ = false;
}

TProjectEdit::~TProjectEdit() {
  if (!active_ || documentLife_.expired()) return;
  --document_.openEdits_;
  if (!outermost_) return;
  bool changed = false;
  if (std::uncaught_exceptions() <= exceptions_) {
    try {
      changed = ProjectText(document_.Project()) != before_;
    } catch (...) {
      // A project that cannot be written now cannot be compared: the step is kept, so the change
      // can still be taken back.
      changed = true;
    }
  }
  if (!changed) {
    document_.undo_.DropLast();
    return;
  }
  document_.Notify({TProjectNotice::TKind::Edited, -1});
}

// ---------------------------------------------------------------------------------------------------
// The document

class TProjectDocument::TUndoInto : public TUndoTarget {
 public:
  void ReplaceProject(std::unique_ptr<TPrjDataSaved> project) override { project_ = std::move(project); }
  void SelectCurrent(int index) override { index_ = index; }

  std::unique_ptr<TPrjDataSaved> project_;
  int index_ = -1;
};

TProjectDocument::TProjectDocument()
    : project_(std::make_unique<TPrjDataSaved>()), listeners_(std::make_shared<TSubscription::TState>()) {
  project_->SetNotifyChanges(true);
}

TProjectDocument::~TProjectDocument() {
  try {
    Notify({TProjectNotice::TKind::Releasing, -1});
    Notify({TProjectNotice::TKind::Closing, -1});
  } catch (...) {
    // A listener's fault must not stop the document from going.
  }
}

bool TProjectDocument::GetModified() const {
  return project_->IsModified();
}

void TProjectDocument::SetModified(bool value) {
  Modified = value;
  project_->SetModified(value);
}

void TProjectDocument::LoadFromFile(const std::string& fileName) {
  FileName = fileName;
  Notify({TProjectNotice::TKind::Releasing, -1});
  try {
    project_->LoadFromIniFile(fileName, true);
  } catch (...) {
    Notify({TProjectNotice::TKind::Replaced, -1});
    throw;
  }
  project_->FileName = fileName;
  Notify({TProjectNotice::TKind::Replaced, -1});
  // Views made for the nodes may mark them (a thumbnail's size); what was just read is not modified.
  SetModified(false);
}

void TProjectDocument::ReplaceProject(std::unique_ptr<TPrjDataSaved> project, int currentIndex) {
  VL_ASSERT(project != nullptr, "A project document needs a project");
  // The listeners let go of the old nodes before they are freed.
  Notify({TProjectNotice::TKind::Releasing, -1});
  project_ = std::move(project);
  // The document keeps its name, whatever file the snapshot was taken under.
  project_->FileName = FileName;
  // A snapshot is taken without change notices; edited here, its changes must reach the title and
  // the commands like those of any open project.
  project_->SetNotifyChanges(true);
  Notify({TProjectNotice::TKind::Replaced, currentIndex});
}

void TProjectDocument::Undo() {
  VL_ASSERT(openEdits_ == 0, "Undo during an edit of the project");
  TUndoInto target;
  undo_.Undo(target);
  if (target.project_) ReplaceProject(std::move(target.project_), target.index_);
}
