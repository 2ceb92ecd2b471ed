#pragma once
// One level of undo for the open project; the project document keeps its steps here. Before a command
// changes the project it records a snapshot: a deep copy of the project (with its own element styles)
// and the current slide's index. Undo puts the newest snapshot back and forgets every step. An older step is
// kept only so that a command that recorded and was then cancelled can drop its own step and leave the one
// before.

#include <memory>
#include <string>

#include "model/PrjDataSaved_Prj.h"

// What an undo step is put back into: the project document implements it.
class TUndoTarget {
 public:
  virtual ~TUndoTarget() = default;
  // Takes the project in place of the open one (the target turns its change notices on).
  virtual void ReplaceProject(std::unique_ptr<TPrjDataSaved> project) = 0;
  // Selects the slide at index alone (-1: none).
  virtual void SelectCurrent(int index) = 0;
};

class TUndoItem {
 public:
  virtual ~TUndoItem();
  std::string Description;
  virtual void Apply(TUndoTarget& target) = 0;
};

// A step that puts a whole project back.
class TProjectChangeUndoItem : public TUndoItem {
 public:
  TProjectChangeUndoItem(const TPrjDataSaved& project, int currentIndex);
  // Hands the snapshot to the target (once) and selects the recorded slide.
  void Apply(TUndoTarget& target) override;

  const TPrjDataSaved* Snapshot() const { return snapshot_.get(); }
  int CurrentIndex() const { return currentIndex_; }

 private:
  std::unique_ptr<TPrjDataSaved> snapshot_;
  int currentIndex_;
};

class TUndoHandler {
 public:
  // Records a step described by the command's plain caption ("&" and "..." removed, trimmed).
  void Record(const std::string& caption, const TPrjDataSaved& project, int currentIndex);
  // Record with "Project -> " before the caption.
  void RecordProject(const std::string& caption, const TPrjDataSaved& project, int currentIndex);
  // Record with "Thumbnail -> " before the caption.
  void RecordThumbnail(const std::string& caption, const TPrjDataSaved& project, int currentIndex);

  bool CanUndo() const { return newest_ != nullptr; }
  // The newest step's description in single quotation marks, or "" when there is none.
  std::string GetUndoDescription() const;
  // The Undo command's caption: "&Undo " + GetUndoDescription().
  std::string UndoActionCaption() const { return "&Undo " + GetUndoDescription(); }
  // Forgets the newest step; the older one becomes the newest.
  void DropLast();
  // Forgets both steps.
  void Clear();
  // Puts the newest step back into target and forgets both steps. Without a step nothing happens.
  void Undo(TUndoTarget& target);

 private:
  std::unique_ptr<TUndoItem> newest_;
  std::unique_ptr<TUndoItem> older_;
};
