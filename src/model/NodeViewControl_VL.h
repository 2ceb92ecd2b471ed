#pragma once
// The control that hosts a frame node: the node's object 0 becomes its child, the objects are rendered
// onto a bitmap of the control's size and then shown one after the other, each with its transition.
// This is the widget-free half; a small QWidget (NodeViewWidget) shows it, forwards the mouse and
// presents the transitions. Its picture is its control tree painted in list order, each object at its
// frame position cut to its ancestors, so after the objects are shown it equals the rendered frame.

#include <chrono>
#include <functional>

#include "model/FrameObjectOwner.h"
#include "model/MediaObject_VL.h"
#include "platform/Bitmap32.h"
#include "platform/controls/Control.h"
#include "platform/effects/EffectClock.h"
#include "platform/effects/TransitionRunner.h"

// Used by the replayer only: the area that holds the view on the screen (its full-screen box), seen
// from the model. A transition over the view's parent is prepared and presented over all of it.
class TViewSurround {
 public:
  virtual ~TViewSurround() = default;
  virtual bool SurroundVisible() const = 0;
  // What the area shows now, the view included, at the area's whole size.
  virtual vl::Bitmap32 SurroundPicture() = 0;
  // A transition over the whole area begins: canvases of the area's size are presented through the
  // host returned, over everything inside the area, until EndPresenting.
  virtual vl::TransitionHost& BeginPresenting() = 0;
  virtual void EndPresenting() = 0;
};

class TNodeViewControl : public vl::Control, public vl::ObjectTransitionPlayer {
 public:
  // The 54 x 54 background tile: white and silver squares of 27 pixels.
  static vl::Bitmap32 MakeCheckerboard();
  static constexpr int kTileSize = 54;

  TNodeViewControl();
  ~TNodeViewControl() override;

  virtual void PaintCheckerboard(vl::PaintContext& context);
  virtual void DetachRendering();
  virtual void AttachRendering(vl::Bitmap32& bitmap);
  // Shows every object of the node in list order, each with its transition (the default wipe with
  // noTransitions or after an aborted transition). Renders first unless already rendered; a control
  // that must not render (RenderOnShow off) needs MarkRendered first. The control must be visible.
  virtual void ShowObjects(bool ignored, bool noTransitions);
  virtual void HideView();
  // Binds a node (none unbinds it).
  void SetNode(vl::FrameObjectOwner* node);
  // The objects were rendered elsewhere (the replayer's preparation) and are attached to this control.
  void MarkRendered() { Rendered = true; }

  // The control's picture as it shows now (or, while a transition runs, with the transition's canvas
  // over it).
  vl::Bitmap32 Picture();
  // The same for part of the control only (control coordinates, cut to the control): a picture of the
  // part's size.
  vl::Bitmap32 PictureOf(const vl::Rect& part);
  // Paints part (control coordinates, cut to the control) into target with the part's top left corner
  // at target's (0, 0); target must be at least the part's size.
  void PaintPart(vl::Bitmap32& target, const vl::Rect& part);
  // What the screen shows of the control (control coordinates): VisiblePart cut to the control, or
  // the whole control.
  vl::Rect ShownPart() const;
  // Where the running transition's canvas lies in the control (its top left corner).
  vl::Point LiveOrigin() const { return liveOrigin_; }

  // ObjectTransitionPlayer: runs the transition through Presenter and Clock over the part of area
  // (control coordinates) that the screen shows (ShownPart); without a presenter, or with nothing of
  // area shown, the object appears at once. The canvas presented is of the shown part's size and lies
  // at LiveOrigin.
  bool Play(TWipeTransition& transition, TVLObject& object, const vl::Rect& area) override;
  // Runs the transition over Surround from startPicture to the surround with the object shown;
  // without a surround (or when its size changed meanwhile) the object appears at once.
  bool PlayOverParent(TWipeTransition& transition, TVLObject& object,
                      const vl::Bitmap32& startPicture) override;

  vl::FrameObjectOwner* Node = nullptr;
  vl::Bitmap32 CheckerboardTile;
  bool Rendered = false;
  bool CheckerboardVisible = false;
  bool Busy = false;
  // Off in the replayer, whose frame player renders while preparing: ShowObjects then requires Rendered.
  bool RenderOnShow = true;
  // Set by the widget that shows the control; not owned.
  vl::TransitionHost* Presenter = nullptr;
  vl::EffectClock* Clock = nullptr;
  // The runner of the transition in progress, or null (the widget aborts it on a click or Esc).
  vl::TransitionRunner* ActiveRunner = nullptr;
  // Used by the replayer only: the part of the control the screen shows, in control coordinates, for
  // a frame larger than the screen. Transitions run over that part alone, so their pictures and
  // tables stay the screen's size whatever the frame's. Unset, the whole control counts as shown.
  std::function<vl::Rect()> VisiblePart;
  // Used by the replayer only (not owned): the box around the view.
  TViewSurround* Surround = nullptr;
  // Used by the replayer only: shown where no object lies instead of black (the frame shown before,
  // kept so the next frame's transitions start from it); empty when unused.
  vl::Bitmap32 Backdrop;

 protected:
  void Paint(vl::PaintContext& context) override;

 private:
  const vl::Bitmap32* live_ = nullptr;  // the running transition's canvas
  vl::Point liveOrigin_;                // where it lies in the control
};
