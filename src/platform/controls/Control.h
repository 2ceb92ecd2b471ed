#pragma once
// A lightweight control tree without widgets: each control has bounds in its parent's coordinates, an
// ordered list of children (later children lie over earlier ones), visibility, an enabled state and
// mouse callbacks. One host widget paints a tree onto a Bitmap32 and forwards the mouse to it, so code
// built on controls (the frame objects of a slide) needs no Qt Widgets and paints without a display.
//
// Children are not owned: whoever creates a control frees it. A control that is freed leaves its parent
// and sets its children's parent to none, so no control is ever left pointing at a freed one.
//
// Trees may be thousands of levels deep (a frame's objects nest as a file says). Nothing here recurses,
// and where a control lies (in the root, in its frame) is worked out once from its parent's place and
// kept until its bounds, parent or visibility, or those of an ancestor, change: asking it for every
// control of a tree costs one step per control, not one per ancestor.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Bitmap32.h"
#include "pool/Geometry.h"

namespace vl {

enum class MouseButton { Left, Right, Middle };

// Keyboard and button state during a mouse event.
struct ShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

// Where a control paints: the target bitmap, the control's origin in it and the area it may touch (in
// target coordinates: the target, cut to the control and each of its ancestors).
class PaintContext {
 public:
  PaintContext(Bitmap32& target, Point origin, const Rect& clip);

  Bitmap32& Target() { return target_; }
  Point Origin() const { return origin_; }
  const Rect& Clip() const { return clip_; }

  // Each takes coordinates local to the control and touches only the clip area.
  void DrawBitmap(const Bitmap32& picture, int x, int y);
  void DrawBitmapKeyed(const Bitmap32& picture, int x, int y, Color32 key);
  void FillRect(const Rect& local, Color32 color);
  // An unfilled rectangle with a pen of the given width, inside local.
  void FrameRect(const Rect& local, int penWidth, Color32 color);

 private:
  Bitmap32& target_;
  Point origin_;
  Rect clip_;
};

class Control {
 public:
  using MouseHandler =
      std::function<void(Control& sender, MouseButton button, ShiftState shift, int x, int y)>;
  using MoveHandler = std::function<void(Control& sender, ShiftState shift, int x, int y)>;
  using ClickHandler = std::function<void(Control& sender)>;
  // Told about an area (in this control's coordinates) that needs painting again.
  using InvalidateHandler = std::function<void(const Rect& area)>;

  Control() = default;
  // A control that is a part of a frame: its frame position goes on from its parent's when that is
  // a frame part too (see FrameOffset).
  struct FramePart {};
  explicit Control(FramePart) : framePart_(true) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  // In the parent's coordinates.
  Rect BoundsRect() const { return bounds_; }
  Rect ClientRect() const { return {0, 0, Width(), Height()}; }
  // Moves and sizes the control; a negative width or height counts as 0. The old and the new area are
  // invalidated.
  virtual void SetBounds(int left, int top, int width, int height);

  Control* Parent() const { return parent_; }
  // Appends the control to the new parent's children (none detaches it). A parent that would make the
  // tree a cycle (the control itself or one of its descendants) fails an assertion.
  void SetParent(Control* parent);
  const std::vector<Control*>& Children() const { return children_; }
  // Moves the control to the end of its parent's children (drawn last, over its siblings).
  void BringToFront();

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Visible along the whole parent chain.
  bool Showing() const;

  // The control's top-left corner in the coordinates of the tree's root (the outermost parent).
  Point RootOffset() const;
  // The part of the root's coordinates the control may paint: its area cut by every ancestor's area.
  Rect VisibleRootRect() const;
  // The same within the control's frame: its position summed over itself and the frame parts above it
  // without a break, and its area in those coordinates cut by the area of each of those frame parts.
  Point FrameOffset() const;
  Rect FrameClip() const;

  // How many times a control's place was worked out from its parent's, over the whole process: tests
  // count with it that a pass over a tree takes one step per control.
  static std::uint64_t PlacementSteps();

  // Asks the tree's root to repaint an area given in this control's coordinates.
  void Invalidate(const Rect& area);
  void Invalidate() { Invalidate(ClientRect()); }
  // Set on a root control by whoever shows the tree; not copied.
  InvalidateHandler OnInvalidate;

  MouseHandler OnMouseDown;
  MouseHandler OnMouseUp;
  MoveHandler OnMouseMove;
  ClickHandler OnClick;

  // The deepest visible, enabled control under p (in this control's coordinates), later children first;
  // this control when no child takes the point; null when p lies outside this control or it is hidden.
  Control* ControlAt(Point p);

  // Paints this control and its visible children (in order) into target, the control's own top-left
  // corner at origin, cut to clip and to each control's area.
  void PaintTree(Bitmap32& target, Point origin, const Rect& clip);

 protected:
  // Paints the control's own face; children are painted afterwards over it.
  virtual void Paint(PaintContext& context) {}

 private:
  void DetachChild(Control* child);

  // Where the control lies, worked out from the parent's place.
  struct Placement {
    const Control* Root = nullptr;
    Point RootOffset;
    Rect RootVisible;
    // The control and every ancestor below the root are visible.
    bool Shown = true;
    Point FrameOffset;
    Rect FrameClip;
  };
  // The place, worked out first for the control and the ancestors that lost theirs.
  const Placement& Placed() const;
  void PlaceFromParent() const;
  // Drops the place of the control and of its descendants (which were worked out from it).
  void Unplace();

  Rect bounds_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  bool visible_ = true;
  bool enabled_ = true;
  bool framePart_ = false;
  // Kept only while placed_; a placed control's parent is placed too.
  mutable bool placed_ = false;
  mutable Placement placement_;
};

}  // namespace vl
