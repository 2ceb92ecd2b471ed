#pragma once
// TksControlsDesigner turns a tree of controls into a design surface: it takes over the mouse and
// click handlers of every control inside a root control, lets the user select one control, move it
// inside its parent, resize it with eight grab handles and place a new control with a click, reports
// each step through its events, and gives every control exactly its own handlers back when it lets go.
//
// The handles are not controls: the designer keeps their places (in the selected control's parent's
// coordinates) and the widget that shows the tree draws them and hit-tests them before the controls,
// handing their presses, moves and releases to HandleMouseDown/Move/Up.
//
// The geometry (edges while a handle is dragged, the flip when it passes the opposite edge, the move
// clamp, grid snapping) lives in plain functions in vl::design so that it can be checked on its own.

#include <array>
#include <functional>
#include <vector>

#include "platform/controls/Control.h"

namespace vl::design {

// In the order the handles are made; a later handle lies over an earlier one.
enum class Handle {
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  TopMiddle,
  MiddleLeft,
  MiddleRight,
  BottomMiddle,
  None
};
constexpr int kHandleCount = 8;
constexpr int kHandleSize = 9;

enum class Cursor { Default, Drag, Cross, SizeNWSE, SizeNESW, SizeNS, SizeWE };

struct Grid {
  bool snap = false;
  int offsetX = 0;
  int offsetY = 0;
  int stepX = 8;
  int stepY = 8;
};

struct Edges {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Edges&) const = default;
};

// value div step * step + offset, the division truncating toward zero; a step below 1 leaves the value.
int SnapCoord(int value, int step, int offset);

// The rectangle's edges while the dragged handle (None: no drag) has its centre at draggedCentre: the
// sides that handle moves follow its centre, the others stay where the bounds put them. Every edge is
// snapped when the grid says so.
Edges EdgesOf(const Rect& bounds, Handle dragged, Point draggedCentre, const Grid& grid);

// Where a handle's centre lies on the edges: corners and edge midpoints.
Point HandleCentre(const Edges& edges, Handle handle);
// The 9 x 9 square centred on a point.
Rect HandleRect(Point centre);
// The dragged handle's centre for a wanted centre: the middle handles of the top and bottom edges move
// only up and down, those of the left and right edges only sideways.
Point MovedHandleCentre(Handle handle, Point current, Point wanted);
// The bounds the edges give once the handle is let go: a handle dragged past the opposite edge flips
// the rectangle. Width and height are at least 1, so a control never vanishes under the mouse.
Rect ResizedBounds(const Edges& edges);
// A moved control's top-left corner: inside its parent (0 wins when the control is larger than the
// parent), then snapped when the grid says so.
Point ClampedMove(int parentWidth, int parentHeight, int width, int height, Point wanted, const Grid& grid);

Cursor HandleCursor(Handle handle);

}  // namespace vl::design

class TksControlsDesigner {
 public:
  enum class TState { Idle, Moving, Resizing, Creating };
  using Event = std::function<void(TksControlsDesigner&)>;
  // Makes a new control inside parent at (x, y) in parent's coordinates; returns it (or null).
  using CreateEvent = std::function<vl::Control*(vl::Control& parent, int x, int y)>;
  using Handle = vl::design::Handle;

  TksControlsDesigner() = default;
  TksControlsDesigner(const TksControlsDesigner&) = delete;
  TksControlsDesigner& operator=(const TksControlsDesigner&) = delete;
  // Gives every hooked control its handlers back.
  ~TksControlsDesigner();

  // Hooks the tree under root (none lets the old one go; each control gets its own handlers back).
  // The root itself cannot be selected; a press on it deselects.
  void SetRoot(vl::Control* root);
  vl::Control* Root() const { return root_; }
  // Selects the control (none deselects) and fires OnSelect.
  void Select(vl::Control* control);
  vl::Control* Selected() const { return selected_; }
  // The next release over a hooked control or the root creates a control there.
  void BeginCreate();
  TState State() const { return state_; }
  // What the mouse pointer shows for the designer's state (Default when it has nothing to say).
  vl::design::Cursor Cursor() const;

  // The handles are shown while a control is selected; their squares are in the selected control's
  // parent's coordinates.
  bool HandlesShown() const { return handlesShown_ && selected_; }
  vl::Rect HandleBounds(Handle handle) const;
  // The top-most shown handle that holds p (parent coordinates), or None.
  Handle HandleAt(vl::Point p) const;
  Handle Dragged() const { return dragged_; }
  // Handle mouse events, with p in the selected control's parent's coordinates.
  void HandleMouseDown(Handle handle, vl::Point p);
  void HandleMouseMove(vl::Point p);
  void HandleMouseUp(vl::Point p);
  // Puts the handles on the selected control's corners and edge midpoints again (the dragged one stays
  // under the mouse).
  void PlaceHandles();
  // The edges as they stand (the dragged handle's place included).
  vl::design::Edges CurrentEdges() const;

  const vl::design::Grid& Grid() const { return grid_; }
  void SetGrid(const vl::design::Grid& grid) { grid_ = grid; }
  void SetSnapToGrid(bool on) { grid_.snap = on; }

  CreateEvent OnCreateControl;
  Event OnSelect;
  Event OnBackgroundClick;
  Event OnResized;
  Event OnResizing;
  Event OnMoving;
  Event OnMoved;
  // The handles moved, appeared or disappeared: whoever draws them repaints.
  std::function<void()> OnHandlesChanged;

 private:
  struct SavedHandlers {
    vl::Control* control = nullptr;
    vl::Control::ClickHandler click;
    vl::Control::MouseHandler down;
    vl::Control::MouseHandler up;
    vl::Control::MoveHandler move;
  };

  void HookTree(vl::Control& control);
  void UnhookTree(vl::Control& control);
  void UnhookAll();
  void ShowHandles(bool visible);
  void ChildMouseDown(vl::Control& sender, int x, int y);
  void ChildMouseMove(vl::Control& sender, int x, int y);
  void ChildMouseUp(vl::Control& sender, int x, int y);
  void RootMouseDown();
  void RootMouseMove(int x, int y);
  void FinishCreate(vl::Control& parent, int x, int y);
  void Fire(const Event& event) {
    if (event) event(*this);
  }

  vl::Control* root_ = nullptr;
  vl::Control* selected_ = nullptr;
  TState state_ = TState::Idle;
  Handle dragged_ = Handle::None;
  bool handlesShown_ = false;
  std::array<vl::Point, vl::design::kHandleCount> centres_{};
  vl::Point handleStart_;  // the press inside the dragged handle, from its centre
  vl::Point moveStart_;    // the press inside the selected control
  vl::design::Grid grid_;
  bool hooked_ = false;
  SavedHandlers rootHandlers_;
  std::vector<SavedHandlers> saved_;
};
