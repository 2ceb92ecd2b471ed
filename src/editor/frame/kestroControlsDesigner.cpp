#include "editor/frame/kestroControlsDesigner.h"

#include <algorithm>
#include <unordered_map>

namespace vl::design {
namespace {

bool MovesLeft(Handle h) {
  return h == Handle::TopLeft || h == Handle::MiddleLeft || h == Handle::BottomLeft;
}
bool MovesRight(Handle h) {
  return h == Handle::TopRight || h == Handle::MiddleRight || h == Handle::BottomRight;
}
bool MovesTop(Handle h) {
  return h == Handle::TopLeft || h == Handle::TopMiddle || h == Handle::TopRight;
}
bool MovesBottom(Handle h) {
  return h == Handle::BottomLeft || h == Handle::BottomMiddle || h == Handle::BottomRight;
}

}  // namespace

int SnapCoord(int value, int step, int offset) {
  if (step < 1) return value;
  // Example: value 13, step 8, offset 2 gives 13/8 = 1, so 8 + 2 = 10; value -13 gives -1 * 8 + 2
  // = -6, because the quotient goes toward zero, not down.
  return value / step * step + offset;  // C++ division truncates toward zero
}

Edges EdgesOf(const Rect& bounds, Handle dragged, Point draggedCentre, const Grid& grid) {
  Edges e;
  // Sides no handle moves come from min/max of the bounds, so an inverted rectangle is read the
  // right way round. Example: bounds 10..50 wide, MiddleRight dragged to X 70 gives left 10, right
  // 70. With None no side moves and draggedCentre is ignored.
  e.left = MovesLeft(dragged) ? draggedCentre.X : std::min(bounds.Left, bounds.Right);
  e.right = MovesRight(dragged) ? draggedCentre.X : std::max(bounds.Left, bounds.Right);
  e.top = MovesTop(dragged) ? draggedCentre.Y : std::min(bounds.Top, bounds.Bottom);
  e.bottom = MovesBottom(dragged) ? draggedCentre.Y : std::max(bounds.Top, bounds.Bottom);
  if (grid.snap) {
    e.left = SnapCoord(e.left, grid.stepX, grid.offsetX);
    e.right = SnapCoord(e.right, grid.stepX, grid.offsetX);
    e.top = SnapCoord(e.top, grid.stepY, grid.offsetY);
    e.bottom = SnapCoord(e.bottom, grid.stepY, grid.offsetY);
  }
  return e;
}

Point HandleCentre(const Edges& e, Handle handle) {
  // Midpoints, truncated; they stay between the edges even when a drag has put left past right
  // (left 15, right 10: 15 + (-5)/2 = 13).
  const int m = e.left + (e.right - e.left) / 2;
  const int c = e.top + (e.bottom - e.top) / 2;
  switch (handle) {
    case Handle::TopLeft:
      return {e.left, e.top};
    case Handle::TopRight:
      return {e.right, e.top};
    case Handle::BottomLeft:
      return {e.left, e.bottom};
    case Handle::BottomRight:
      return {e.right, e.bottom};
    case Handle::TopMiddle:
      return {m, e.top};
    case Handle::MiddleLeft:
      return {e.left, c};
    case Handle::MiddleRight:
      return {e.right, c};
    case Handle::BottomMiddle:
      return {m, e.bottom};
    // None, or any value outside the eight, gives the point {0, 0}.
    case Handle::None:
      break;
  }
  return {};
}

Rect HandleRect(Point centre) {
  // 9 / 2 is 4, so centre (20, 30) gives the square from (16, 26) with its centre as its middle
  // pixel.
  return Rect::FromSize(centre.X - kHandleSize / 2, centre.Y - kHandleSize / 2, kHandleSize, kHandleSize);
}

Point MovedHandleCentre(Handle handle, Point current, Point wanted) {
  Point p = wanted;
  // Middle handles keep their other coordinate from current, so they slide along one axis only.
  if (handle == Handle::TopMiddle || handle == Handle::BottomMiddle) p.X = current.X;
  if (handle == Handle::MiddleLeft || handle == Handle::MiddleRight) p.Y = current.Y;
  return p;
}

Rect ResizedBounds(const Edges& e) {
  // Sorting the edges undoes the flip a handle dragged past the opposite edge leaves: left 50,
  // right 30 gives left 30, width 20. Equal edges give width max(1, 0) = 1.
  const int l = std::min(e.left, e.right);
  const int r = std::max(e.left, e.right);
  const int t = std::min(e.top, e.bottom);
  const int b = std::max(e.top, e.bottom);
  return Rect::FromSize(l, t, std::max(1, r - l), std::max(1, b - t));
}

Point ClampedMove(int parentWidth, int parentHeight, int width, int height, Point wanted, const Grid& grid) {
  // The min comes first and the max second, so when the control is wider than its parent
  // (parentWidth - width < 0) the max gives 0. Example: parent 100 wide, control 30, wanted X 90
  // gives min(70, 90) = 70.
  Point p{std::max(0, std::min(parentWidth - width, wanted.X)),
          std::max(0, std::min(parentHeight - height, wanted.Y))};
  if (grid.snap) {
    p.X = SnapCoord(p.X, grid.stepX, grid.offsetX);
    p.Y = SnapCoord(p.Y, grid.stepY, grid.offsetY);
  }
  return p;
}

Cursor HandleCursor(Handle handle) {
  switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomRight:
      return Cursor::SizeNWSE;
    case Handle::TopRight:
    case Handle::BottomLeft:
      return Cursor::SizeNESW;
    case Handle::TopMiddle:
    case Handle::BottomMiddle:
      return Cursor::SizeNS;
    case Handle::MiddleLeft:
    case Handle::MiddleRight:
      return Cursor::SizeWE;
    case Handle::None:
      break;
  }
  return Cursor::Default;
}

}  // namespace vl::design

using vl::Control;
using vl::MouseButton;
using vl::Point;
using vl::ShiftState;
namespace design = vl::design;

// Passing null unhooks the tree and gives each control its own handlers back; OnHandlesChanged
// fires during this.
TksControlsDesigner::~TksControlsDesigner() {
  SetRoot(nullptr);
}

void TksControlsDesigner::SetRoot(Control* root) {
  // Nothing to do when this root is already hooked, or when null is asked for while nothing is
  // held.
  if (root == root_ && (hooked_ || !root)) return;
  // The old tree gets its handlers back before the designer forgets its root.
  UnhookAll();
  // Nothing stays selected in a tree the designer no longer holds.
  selected_ = nullptr;
  handlesShown_ = false;
  dragged_ = Handle::None;
  // A pending creation survives the root change, so BeginCreate also works when it was called
  // before the root was set.
  if (state_ != TState::Creating) state_ = TState::Idle;
  root_ = root;
  if (!root) {
    if (OnHandlesChanged) OnHandlesChanged();
    return;
  }
  saved_.clear();
  HookTree(*root);
  // ForEachBelow leaves out its top control, so the root's handlers are saved here and not in
  // saved_.
  rootHandlers_ = {root, root->OnClick, root->OnMouseDown, root->OnMouseUp, root->OnMouseMove};
  // A press on the root deselects. A release on the root goes to ChildMouseUp with the root as
  // sender, so a creation can target the root and a move that ends there goes back to Idle without
  // OnMoved.
  root->OnMouseDown = [this](Control&, MouseButton, ShiftState, int, int) { RootMouseDown(); };
  root->OnMouseUp = [this](Control& sender, MouseButton, ShiftState, int x, int y) {
    ChildMouseUp(sender, x, y);
  };
  root->OnMouseMove = [this](Control&, ShiftState, int x, int y) { RootMouseMove(x, y); };
  root->OnClick = [](Control&) {};
  hooked_ = true;
}

namespace {

// The controls below top, depth first and each parent before its children, through a list of those
// still to visit: a tree as deep as a frame's objects nest needs no deep stack.
template <class F>
void ForEachBelow(Control& top, F f) {
  // The children are pushed in reverse, so pop_back takes them in order. Example: children A and
  // B, where A holds A1, are visited A, A1, B.
  std::vector<Control*> pending(top.Children().rbegin(), top.Children().rend());
  while (!pending.empty()) {
    Control* control = pending.back();
    pending.pop_back();
    f(*control);
    const std::vector<Control*>& children = control->Children();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace

void TksControlsDesigner::HookTree(Control& control) {
  ForEachBelow(control, [this](Control& child) {
    // One record per control, in walk order; UnhookTree finds it again by the control's address.
    saved_.push_back({&child, child.OnClick, child.OnMouseDown, child.OnMouseUp, child.OnMouseMove});
    child.OnClick = [](Control&) {};
    child.OnMouseDown = [this](Control& sender, MouseButton, ShiftState, int x, int y) {
      ChildMouseDown(sender, x, y);
    };
    child.OnMouseUp = [this](Control& sender, MouseButton, ShiftState, int x, int y) {
      ChildMouseUp(sender, x, y);
    };
    child.OnMouseMove = [this](Control& sender, ShiftState, int x, int y) { ChildMouseMove(sender, x, y); };
  });
}

// Each control takes the record made for it, found by identity rather than by its place in the walk,
// so that a tree whose shape changed while hooked (an object deleted, its children moved up) still
// gives every control its own handlers.
void TksControlsDesigner::UnhookTree(Control& control) {
  // emplace keeps the first record of an address. A control hooked after HookTree has no record
  // and keeps its current handlers. Records whose control left the tree are never used and go when
  // saved_ is cleared.
  std::unordered_map<const Control*, SavedHandlers*> records;
  for (SavedHandlers& s : saved_) records.emplace(s.control, &s);
  ForEachBelow(control, [&records](Control& child) {
    const auto record = records.find(&child);
    if (record == records.end()) return;
    SavedHandlers& saved = *record->second;
    child.OnClick = std::move(saved.click);
    child.OnMouseDown = std::move(saved.down);
    child.OnMouseUp = std::move(saved.up);
    child.OnMouseMove = std::move(saved.move);
    records.erase(record);
  });
}

void TksControlsDesigner::UnhookAll() {
  if (!hooked_) return;
  hooked_ = false;
  if (root_) {
    // The root is restored from its own record before the tree below it.
    root_->OnClick = std::move(rootHandlers_.click);
    root_->OnMouseDown = std::move(rootHandlers_.down);
    root_->OnMouseUp = std::move(rootHandlers_.up);
    root_->OnMouseMove = std::move(rootHandlers_.move);
    UnhookTree(*root_);
  }
  rootHandlers_ = {};
  saved_.clear();
}

void TksControlsDesigner::Select(Control* control) {
  selected_ = control;
  ShowHandles(control != nullptr);
  Fire(OnSelect);
}

void TksControlsDesigner::BeginCreate() {
  state_ = TState::Creating;
}

design::Cursor TksControlsDesigner::Cursor() const {
  switch (state_) {
    case TState::Creating:
      return design::Cursor::Cross;
    case TState::Moving:
      return design::Cursor::Drag;
    case TState::Resizing:
      return design::HandleCursor(dragged_);
    case TState::Idle:
      break;
  }
  return design::Cursor::Default;
}

void TksControlsDesigner::ShowHandles(bool visible) {
  // PlaceHandles does nothing without a selection; otherwise OnHandlesChanged fires twice here,
  // once from it and once below.
  PlaceHandles();
  handlesShown_ = visible && selected_;
  if (OnHandlesChanged) OnHandlesChanged();
}

design::Edges TksControlsDesigner::CurrentEdges() const {
  if (!selected_) return {};
  // With no drag the centre is unused, because EdgesOf moves no side for None.
  const Point centre = dragged_ == Handle::None ? Point{} : centres_[static_cast<int>(dragged_)];
  return design::EdgesOf(selected_->BoundsRect(), dragged_, centre, grid_);
}

void TksControlsDesigner::PlaceHandles() {
  if (!selected_) return;
  const design::Edges edges = CurrentEdges();
  for (int i = 0; i < design::kHandleCount; ++i) {
    const auto h = static_cast<Handle>(i);
    // The dragged handle keeps the centre the mouse gave it while the others follow the edges.
    // Example: bounds (10,10)-(50,50) with BottomRight at (70,80) give TopRight (70,10) and
    // BottomMiddle (40,80).
    if (h != dragged_) centres_[i] = design::HandleCentre(edges, h);
  }
  if (OnHandlesChanged) OnHandlesChanged();
}

vl::Rect TksControlsDesigner::HandleBounds(Handle handle) const {
  if (handle == Handle::None) return {};
  return design::HandleRect(centres_[static_cast<int>(handle)]);
}

TksControlsDesigner::Handle TksControlsDesigner::HandleAt(Point p) const {
  if (!HandlesShown()) return Handle::None;
  // Searching from the last handle down finds the one drawn on top where small controls make
  // handles overlap.
  for (int i = design::kHandleCount - 1; i >= 0; --i)
    if (HandleBounds(static_cast<Handle>(i)).Contains(p)) return static_cast<Handle>(i);
  return Handle::None;
}

void TksControlsDesigner::HandleMouseDown(Handle handle, Point p) {
  if (handle == Handle::None || !selected_) return;
  state_ = TState::Resizing;
  dragged_ = handle;
  const vl::Rect r = HandleBounds(handle);
  // The press is kept relative to the handle square's top-left corner: centre (50,50), square left
  // 46, press at (48,51) gives (2,5).
  handleStart_ = {p.X - r.Left, p.Y - r.Top};
}

void TksControlsDesigner::HandleMouseMove(Point p) {
  if (state_ != TState::Resizing || dragged_ == Handle::None) return;
  const int i = static_cast<int>(dragged_);
  // Mouse point minus that offset is the square's new top-left, and + 4 gives its centre.
  // Continuing the example, a move to (60,51) gives (62,50): the centre moves 12 with the mouse.
  const Point wanted{p.X - handleStart_.X + design::kHandleSize / 2,
                     p.Y - handleStart_.Y + design::kHandleSize / 2};
  centres_[i] = design::MovedHandleCentre(dragged_, centres_[i], wanted);
  PlaceHandles();
  Fire(OnResizing);
}

void TksControlsDesigner::HandleMouseUp(Point) {
  if (state_ != TState::Resizing) return;
  if (selected_) {
    // The dragged centre is taken into the edges, sorted, and kept at least 1 wide and high.
    const vl::Rect r = design::ResizedBounds(CurrentEdges());
    selected_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
  state_ = TState::Idle;
  // dragged_ is cleared first, so PlaceHandles puts all eight handles, the one let go included, on
  // the new bounds.
  dragged_ = Handle::None;
  PlaceHandles();
  Fire(OnResized);
}

void TksControlsDesigner::ChildMouseDown(Control& sender, int x, int y) {
  // A press while creating is ignored; the release makes the control.
  if (state_ == TState::Creating) return;
  // Listeners get OnSelect twice, a deselect and then the new choice, even when the pressed
  // control was already selected.
  Select(nullptr);
  Select(&sender);
  // The press point is in sender's coordinates; RootMouseMove subtracts it from a
  // parent-coordinate point to get the new top-left.
  moveStart_ = {x, y};
  state_ = TState::Moving;
  PlaceHandles();
}

void TksControlsDesigner::ChildMouseMove(Control& sender, int x, int y) {
  if (!selected_ || state_ != TState::Moving || !root_ || !root_->OnMouseMove) return;
  // The point in the selected control's parent, which is what the root's move handler works in.
  root_->OnMouseMove(*selected_, {}, x + selected_->Left(), y + selected_->Top());
}

void TksControlsDesigner::RootMouseMove(int x, int y) {
  if (!selected_ || state_ != TState::Moving) return;
  const Control* parent = selected_->Parent();
  // A selected control without a parent (the root passed to Select) does not move.
  if (!parent) return;
  const Point p = design::ClampedMove(parent->Width(), parent->Height(), selected_->Width(),
                                      selected_->Height(), {x - moveStart_.X, y - moveStart_.Y}, grid_);
  selected_->SetBounds(p.X, p.Y, selected_->Width(), selected_->Height());
  PlaceHandles();
  Fire(OnMoving);
}

void TksControlsDesigner::ChildMouseUp(Control& sender, int x, int y) {
  if (state_ == TState::Creating) {
    FinishCreate(sender, x, y);
    return;
  }
  // Read before the reset; a release over the root ends a move without OnMoved.
  const bool moved = state_ == TState::Moving;
  state_ = TState::Idle;
  ShowHandles(true);
  if (moved && &sender != root_) Fire(OnMoved);
}

void TksControlsDesigner::RootMouseDown() {
  Select(nullptr);
  Fire(OnBackgroundClick);
}

// The whole tree is unhooked while OnCreateControl runs, so the callback sees every control with
// its own handlers. Clearing root_ makes the later SetRoot(root) hook again, now taking in the new
// control; if the callback throws, the tree is hooked again before the exception goes on. A null
// result leaves nothing selected.
void TksControlsDesigner::FinishCreate(Control& parent, int x, int y) {
  Select(nullptr);
  Control* root = root_;
  SetRoot(nullptr);
  Control* created = nullptr;
  try {
    if (OnCreateControl) created = OnCreateControl(parent, x, y);
  } catch (...) {
    state_ = TState::Idle;
    SetRoot(root);
    throw;
  }
  state_ = TState::Idle;
  SetRoot(root);
  Select(created);
}
