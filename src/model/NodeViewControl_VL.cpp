/*
 * Hosts one frame node. It binds the node, renders its objects onto a bitmap of the control's
 * size, and shows them in list order, with each object's transition played through this control as
 * the static TVLMediaObject::TransitionPlayer. Painting shows a checkerboard, or black with an
 * optional backdrop. PaintPart composes the control's tree and, while a transition runs, the
 * canvas that Play publishes in live_ and liveOrigin_, so Picture and PictureOf match what the
 * screen shows. PlayOverParent instead runs the transition over the surround and presents it
 * through the surround's host.
 */
#include "model/NodeViewControl_VL.h"

#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/Assert.h"

vl::Bitmap32 TNodeViewControl::MakeCheckerboard() {
  constexpr int half = kTileSize / 2;
  const vl::Color32 silver = vl::Color32FromARGB(255, 0xC0, 0xC0, 0xC0);
  vl::Bitmap32 tile(kTileSize, kTileSize, 0xFFFFFFFFu);
  // Of the tile's four 27-pixel quadrants, two lie diagonally to each other and are silver over
  // the white fill. Tiles laid edge to edge therefore carry the 27-pixel pattern on without a
  // seam.
  tile.FillRect({half, 0, kTileSize, half}, silver);
  tile.FillRect({0, half, half, kTileSize}, silver);
  return tile;
}

TNodeViewControl::TNodeViewControl() : CheckerboardTile(MakeCheckerboard()) {}

// The static pointers that name this control are cleared here, so nothing keeps calling a
// destroyed control after it is gone.
TNodeViewControl::~TNodeViewControl() {
  if (Node) Node->AttachToControl(nullptr);
  if (RootViewControl == this) RootViewControl = nullptr;
  if (CurrentNodeView == this) CurrentNodeView = nullptr;
  if (TVLMediaObject::TransitionPlayer == this) TVLMediaObject::TransitionPlayer = nullptr;
}

void TNodeViewControl::PaintCheckerboard(vl::PaintContext& context) {
  // The loop bound uses <= so the tiles also cover the last partial row and column. A width of 100
  // draws tiles at 0 and 54, and the second one is cut by the control's edge.
  for (int a = 0; a <= Width() / kTileSize; ++a)
    for (int b = 0; b <= Height() / kTileSize; ++b)
      context.DrawBitmap(CheckerboardTile, kTileSize * a, kTileSize * b);
}

void TNodeViewControl::Paint(vl::PaintContext& context) {
  // The control is opaque: without the checkerboard it shows black where no object lies, as the
  // frame bitmap does.
  if (CheckerboardVisible) {
    PaintCheckerboard(context);
  } else {
    context.FillRect(ClientRect(), 0xFF000000u);
    if (!Backdrop.Empty()) context.DrawBitmap(Backdrop, 0, 0);
  }
}

void TNodeViewControl::DetachRendering() {
  if (!Node) return;
  Node->AttachToControl(nullptr);
  // The node is detached from the control before it is unprepared, and Rendered is then cleared so
  // that the next ShowObjects renders again.
  Node->Unprepare();
  Rendered = false;
}

void TNodeViewControl::AttachRendering(vl::Bitmap32& bitmap) {
  if (!Node) return;
  Node->Prepare(bitmap, 2);
  Node->AttachToControl(this);
  Rendered = true;
}

void TNodeViewControl::ShowObjects(bool ignored, bool noTransitions) {
  Busy = true;
  VL_ASSERT(Visible(), "The frame view must be visible to show objects");
  if (!Rendered && RenderOnShow) {
    // The node is prepared onto a fresh black bitmap of the control's current size.
    vl::Bitmap32 frame(Width(), Height(), 0xFF000000u);
    AttachRendering(frame);
  }
  VL_ASSERT(Rendered, "The frame view is not rendered");
  TransitionAborted = false;
  // The previous player is saved and restored on both the normal path and the exception path, so
  // an enclosing player is active again afterwards. Without a Presenter, the player is null while
  // the objects are shown.
  vl::ObjectTransitionPlayer* previous = TVLMediaObject::TransitionPlayer;
  TVLMediaObject::TransitionPlayer = Presenter ? this : nullptr;
  try {
    if (Node) {
      TVLObjectList& objects = Node->Objects();
      for (int i = 0; i < objects.Count(); ++i)
        if (TVLObject* object = objects.Get(i)) object->ShowObject(false, !noTransitions);
    }
  } catch (...) {
    TVLMediaObject::TransitionPlayer = previous;
    throw;
  }
  TVLMediaObject::TransitionPlayer = previous;
  Busy = false;
}

void TNodeViewControl::HideView() {
  Hide();
  DetachRendering();
}

void TNodeViewControl::SetNode(vl::FrameObjectOwner* node) {
  if (node) {
    // The previously bound node is detached only when a different node replaces it. Binding the
    // same node again just attaches it once more.
    if (Node && Node != node) Node->AttachToControl(nullptr);
    Node = node;
    node->AttachToControl(this);
    CurrentNodeView = this;
  } else {
    if (Node) Node->AttachToControl(nullptr);
    Node = nullptr;
    CurrentNodeView = nullptr;
    // Unbinding also clears CurrentNodeView and DesignSelectedObject.
    DesignSelectedObject = nullptr;
  }
}

vl::Bitmap32 TNodeViewControl::Picture() {
  return PictureOf(ClientRect());
}

vl::Bitmap32 TNodeViewControl::PictureOf(const vl::Rect& part) {
  // The part is cut to the control first. A part lying wholly outside the control yields an empty
  // picture, and nothing is painted into it.
  const vl::Rect cut = part.Intersected(ClientRect());
  vl::Bitmap32 picture(cut.Width(), cut.Height(), 0xFF000000u);
  if (!picture.Empty()) PaintPart(picture, cut);
  return picture;
}

void TNodeViewControl::PaintPart(vl::Bitmap32& target, const vl::Rect& part) {
  const vl::Rect cut = part.Intersected(ClientRect());
  if (cut.IsEmpty()) return;
  VL_ASSERT(target.Width() >= cut.Width() && target.Height() >= cut.Height(), "The target is too small");
  const vl::Rect into = vl::Rect::FromSize(0, 0, cut.Width(), cut.Height());
  // The origin shifts control coordinates so that the part's top left corner lands at (0, 0) in
  // target. For a part that starts at (100, 50), a canvas lying at liveOrigin (100, 50) is drawn
  // at (0, 0).
  const vl::Point origin{-cut.Left, -cut.Top};
  const vl::Rect canvas =
      live_ ? vl::Rect::FromSize(liveOrigin_.X, liveOrigin_.Y, live_->Width(), live_->Height()) : vl::Rect{};
  // The tree only where the running transition's canvas does not cover the part.
  if (!live_ || canvas.Intersected(cut) != cut) {
    // The target is filled with black before the tree is painted, which matches Paint when no
    // checkerboard is shown.
    target.FillRect(into, 0xFF000000u);
    PaintTree(target, origin, into);
  }
  if (live_) {
    vl::PaintContext context(target, origin, into);
    context.DrawBitmap(*live_, liveOrigin_.X, liveOrigin_.Y);
  }
}

vl::Rect TNodeViewControl::ShownPart() const {
  // When VisiblePart is unset, the whole client rectangle counts as shown.
  return VisiblePart ? VisiblePart().Intersected(ClientRect()) : ClientRect();
}

bool TNodeViewControl::Play(TWipeTransition& transition, TVLObject& object, const vl::Rect& area) {
  const vl::Rect shown = ShownPart();
  const vl::Rect part = area.Intersected(shown);
  // When the transition is not played, the object still appears, and false is returned as if the
  // transition had not been aborted.
  if (!Presenter || !transition.Effect || part.IsEmpty()) {
    object.Show();
    return false;
  }
  // The pictures cover what the screen shows (the whole control unless it is larger than the screen);
  // the transition runs over the object's part of them.
  object.Hide();
  // The object is hidden for the old picture and shown for the new one, so the two pictures differ
  // only by that object. Both pictures are taken at the shown part's size.
  const vl::Bitmap32 oldPicture = PictureOf(shown);
  object.Show();
  const vl::Bitmap32 newPicture = PictureOf(shown);
  // The part is moved into picture coordinates. If the shown part starts at x 100 and the area
  // starts at x 130, the transition's rectangle starts at 30.
  transition.Effect->Prepare(oldPicture, newPicture, part.Translated(-shown.Left, -shown.Top));
  vl::SteadyEffectClock steady;
  // A local steady clock is used when no Clock is set. It lives only for the length of this call.
  vl::TransitionRunner runner(Clock ? *Clock : static_cast<vl::EffectClock&>(steady));
  runner.SetDurationMs(transition.Duration);
  // The canvas is published before Run so that any repaint during the transition composes it
  // through PaintPart. It is withdrawn on both the normal path and the exception path.
  live_ = &transition.Effect->Canvas();
  liveOrigin_ = {shown.Left, shown.Top};
  ActiveRunner = &runner;
  vl::TransitionEnd end;
  try {
    end = runner.Run(*transition.Effect, *Presenter);
  } catch (...) {
    live_ = nullptr;
    liveOrigin_ = {};
    ActiveRunner = nullptr;
    throw;
  }
  live_ = nullptr;
  liveOrigin_ = {};
  ActiveRunner = nullptr;
  // Invalidate is called so that the control tree is painted again in place of the last canvas.
  Invalidate();
  // Returns true only when the runner reports that the transition was aborted.
  return end == vl::TransitionEnd::Aborted;
}

bool TNodeViewControl::PlayOverParent(TWipeTransition& transition, TVLObject& object,
                                      const vl::Bitmap32& startPicture) {
  if (!Surround || !transition.Effect) {
    object.Show();
    return false;
  }
  // The object is shown before the surround is captured, so newPicture already includes it.
  object.Show();
  const vl::Bitmap32 newPicture = Surround->SurroundPicture();
  // If the surround is empty or its size differs from startPicture, false is returned with the
  // object already shown and no transition played.
  if (newPicture.Empty() || newPicture.Width() != startPicture.Width() ||
      newPicture.Height() != startPicture.Height())
    return false;
  transition.Effect->Prepare(startPicture, newPicture, newPicture.BoundsRect());
  vl::SteadyEffectClock steady;
  vl::TransitionRunner runner(Clock ? *Clock : static_cast<vl::EffectClock&>(steady));
  runner.SetDurationMs(transition.Duration);
  ActiveRunner = &runner;
  vl::TransitionEnd end;
  try {
    end = runner.Run(*transition.Effect, Surround->BeginPresenting());
  } catch (...) {
    ActiveRunner = nullptr;
    // EndPresenting follows Run on both the normal path and the exception path, so the surround
    // stops presenting either way.
    Surround->EndPresenting();
    throw;
  }
  ActiveRunner = nullptr;
  Surround->EndPresenting();
  Invalidate();
  return end == vl::TransitionEnd::Aborted;
}
