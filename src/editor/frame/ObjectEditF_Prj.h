#pragma once
// Base of the property dialogs of one frame object. The dialog edits the object's own values while it
// is open (a preview then shows them); a TObjectEditSession keeps the values from before. OK (accept)
// copies the controls into the object once and keeps the edits; Cancel, Esc or closing the window
// (reject) puts every old value back. The frame editor that opens the dialog lends it a host for the
// preview. While the preview's transition plays, OK, Cancel and closing wait until it has ended: they
// would change the values the frame editor is drawing from.

#include <functional>
#include <memory>

#include "editor/frame/ObjectEditSession_VL.h"
#include "platform/widgets/kestroEditPopup.h"

class QPushButton;
class TVLObject;

// What the frame editor lends an object's dialog. Every member may be empty.
struct TObjectFormHost {
  // Renders the frame again from the object's values and shows it (with the object's transition).
  std::function<void(TVLObject& object)> ApplyObjectChange;
  // The frame editor's checkerboard behind transparent parts.
  std::function<bool()> CheckerboardVisible;
  std::function<void(bool visible)> SetCheckerboardVisible;
};

class TObjectEditForm : public TksEditPopup {
 public:
  explicit TObjectEditForm(QWidget* parent = nullptr, TObjectFormHost host = {});
  ~TObjectEditForm() override;

  // Starts the session on the object, loads the controls and shows the dialog modally; true when it
  // closed with OK.
  bool Execute(TVLObject& object);
  // Execute without showing: starts the session and loads the controls (a dialog edits one object).
  void Begin(TVLObject& object);
  // After OK: whether the object's values changed.
  bool Changed() const { return changed_; }
  TVLObject* Object() const { return object_; }

  // Copies the controls' values into the object (the object's own values).
  virtual void Save() {}
  // Fills the controls from the object.
  virtual void Load() {}
  virtual void UpdateControls() {}

  // Saves once and keeps the edits.
  void accept() override;
  // Puts the old values back; a frame that showed a preview is rendered again from them.
  void reject() override;

  // "&Preview": the controls' values go into the object and the frame editor shows the frame with them.
  void PreviewButtonClick();

  QPushButton* PreviewButton;

 protected:
  TObjectFormHost host_;

 private:
  TVLObject* object_ = nullptr;
  std::unique_ptr<TObjectEditSession> session_;
  bool previewed_ = false;
  bool changed_ = false;
  bool previewing_ = false;
  // The OK or Cancel asked for while the preview played (QDialog's result codes); none is -1.
  int pendingResult_ = -1;
};
