/*
 * Applies the selection rules to any TSelectableList. Every change goes through SelectItem: it
 * sets the selected flags, moves the focus mark to the new current item and scrolls it into view,
 * then calls SelectionChanged and, when asked, AutoPreview. Mouse and key presses replace the Ctrl
 * and Shift flags, key releases clear them, and SelectItem only adds to them. A press on a
 * multi-selection leaves the narrowing to its release through narrowOnRelease_. Deletion removes
 * the selected items in order and picks the next current item from where the old one stood.
 */
#include "editor/browsers/ListSelection.h"

#include <algorithm>
#include <utility>

#include "pool/Assert.h"

void TListSelection::SetAllSelected(bool on) {
  for (int i = 0; i < list_.Count(); ++i) list_.SetSelected(i, on);
}

void TListSelection::SelectItem(int index, bool clearOthers, Qt::KeyboardModifiers shift, bool autoPreview) {
  ApplyShiftState(shift);
  // Example: with anchor 2 and Shift down, index 5 leaves 2..5 as the only selected items and
  // index 0 leaves 0..2. An anchor of -1 means no range.
  if (AnchorIndex != -1 && ShiftDown && index != -1) {
    SetAllSelected(false);
    const int from = std::min(AnchorIndex, index), to = std::max(AnchorIndex, index);
    // from is clamped to 0 and the loop stops at Count, so an anchor past the end still selects
    // the items that exist.
    for (int i = std::max(0, from); i <= to && i < list_.Count(); ++i) list_.SetSelected(i, true);
  } else {
    // Without a range the item becomes the anchor for a later Shift click. With Ctrl down the
    // other items stay selected.
    AnchorIndex = index;
    if (clearOthers && !CtrlDown) SetAllSelected(false);
  }
  VL_ASSERT(CurrentIndex < list_.Count(), "The current item lies beyond the list");
  VL_ASSERT(index >= -1 && index < list_.Count(), "The item to select lies beyond the list");
  // The old current item loses its focus mark before CurrentIndex moves, so at most one item
  // carries the mark.
  if (CurrentIndex >= 0) list_.SetFocusMark(CurrentIndex, false);
  CurrentIndex = index;
  if (index != -1) {
    list_.SetFocusMark(index, true);
    list_.SetSelected(index, true);
    list_.ShowCurrent(index);
  }
  list_.SelectionChanged();
  if (autoPreview) list_.AutoPreview();
}

bool TListSelection::EnsureCurrent() {
  const bool none = CurrentIndex == -1;
  // Answers whether there was no current item, even when the list is empty. Callers then skip
  // their step, so the first arrow key only picks item 0.
  if (none && list_.Count() > 0) SelectItem(0, true, Qt::NoModifier, true);
  return none;
}

void TListSelection::SelectNext() {
  if (EnsureCurrent()) return;
  // Clamped at the last item. At the end the same item is selected again, which still clears the
  // others and calls SelectionChanged.
  SelectItem(std::min(list_.Count() - 1, CurrentIndex + 1), true, Qt::NoModifier, true);
}

void TListSelection::SelectPrevious() {
  if (EnsureCurrent()) return;
  SelectItem(std::max(0, CurrentIndex - 1), true, Qt::NoModifier, true);
}

void TListSelection::SelectAll() {
  // ClearSelection resets CurrentIndex and the anchor first. Each item is then selected without
  // clearOthers, so the last item ends up current. SelectionChanged and AutoPreview run once per
  // item.
  ClearSelection();
  for (int i = 0; i < list_.Count(); ++i) SelectItem(i, false, Qt::NoModifier, true);
}

int TListSelection::FirstSelectedIndex() const {
  for (int i = 0; i < list_.Count(); ++i)
    if (list_.IsSelected(i)) return i;
  VL_ASSERT(false, "No item is selected");
  return -1;
}

int TListSelection::LastSelectedIndex() const {
  for (int i = list_.Count() - 1; i >= 0; --i)
    if (list_.IsSelected(i)) return i;
  VL_ASSERT(false, "No item is selected");
  return -1;
}

void TListSelection::ApplyShiftState(Qt::KeyboardModifiers shift) {
  if (shift & Qt::ControlModifier) CtrlDown = true;
  if (shift & Qt::ShiftModifier) ShiftDown = true;
}

void TListSelection::TakeShiftState(Qt::KeyboardModifiers shift) {
  CtrlDown = (shift & Qt::ControlModifier) != 0;
  ShiftDown = (shift & Qt::ShiftModifier) != 0;
}

void TListSelection::ResetSelectionState() {
  CtrlDown = false;
  ShiftDown = false;
  CurrentIndex = -1;
  AnchorIndex = -1;
}

int TListSelection::SelectedCount() const {
  int count = 0;
  for (int i = 0; i < list_.Count(); ++i)
    if (list_.IsSelected(i)) ++count;
  return count;
}

void TListSelection::ItemPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  TakeShiftState(shift);
  // Each press first drops any earlier pending narrow, so only the latest press can narrow on its
  // release.
  narrowOnRelease_ = -1;
  if (button == Qt::LeftButton) {
    // Ctrl or Shift on a selected item deselects it, leaving the current item and the anchor as
    // they were.
    if (list_.IsSelected(index) && ModifierDown()) {
      list_.SetSelected(index, false);
      list_.SelectionChanged();
    } else if (list_.IsSelected(index) && SelectedCount() > 1) {
      // The press may begin a drag of the whole selection: it is narrowed only by the release, on the
      // current item as on any other.
      SelectItem(index, false, shift, true);
      narrowOnRelease_ = index;
    } else {
      // A plain click leaves the item alone selected, the current one too.
      SelectItem(index, true, shift, true);
    }
  } else if (!list_.IsSelected(index)) {
    // Other buttons select only an unselected item. A right press inside a multi-selection keeps
    // the selection for the item menu.
    SelectItem(index, true, Qt::NoModifier, true);
  }
}

void TListSelection::ItemReleased(int index, Qt::MouseButton button) {
  // std::exchange clears the pending item in every case. A release on another item, or one after
  // DragStarted, narrows nothing.
  if (button != Qt::LeftButton || index != std::exchange(narrowOnRelease_, -1)) return;
  // The item must still exist and still be current; a keyboard step or a deletion between press
  // and release cancels the narrowing.
  if (index < 0 || index >= list_.Count() || CurrentIndex != index) return;
  // autoPreview is false because the press has already previewed this item.
  SelectItem(index, true, Qt::NoModifier, false);
}

bool TListSelection::KeyPressed(int key, Qt::KeyboardModifiers shift, bool& activate) {
  activate = false;
  // A bare Control press returns before TakeShiftState. It leaves the flags unchanged and reports
  // the key as unused.
  if (key == Qt::Key_Control) return false;
  TakeShiftState(shift);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // activate only tells whether there is a current item; the caller runs the action.
      activate = CurrentIndex != -1;
      return true;
    // Down goes backwards and Up forwards, as the lists always did.
    case Qt::Key_Left:
    case Qt::Key_Down:
      SelectPrevious();
      return true;
    case Qt::Key_Right:
    case Qt::Key_Up:
      SelectNext();
      return true;
    default:
      return false;
  }
}

void TListSelection::KeyReleased(int key) {
  if (key == Qt::Key_Shift) ShiftDown = false;
  if (key == Qt::Key_Control) CtrlDown = false;
}

bool TListSelection::DeleteSelected(bool alsoSourceFile) {
  // The loop steps target back from the item after the current one until it finds an existing
  // unselected item, and -1 if there is none. Example: with 6 items, current 3 and {2,3} selected,
  // target stays 4. With 5 items, current 4 and {3,4} selected, it goes 5, 4, 3 and stops at 2.
  int target = CurrentIndex + 1;
  CurrentIndex = -1;
  for (int j = target; j >= 0;) {
    if (j == list_.Count() || (j < list_.Count() && list_.IsSelected(j))) {
      --target;
      --j;
    } else {
      break;
    }
  }
  bool complete = true;
  // i only advances past items that stay, because each deletion moves the next item to i. Each
  // deleted item before target moves target down one, so target keeps naming the same item. In the
  // first example, deleting 2 and then the new 2 turns 4 into 2.
  for (int i = 0; i < list_.Count();) {
    if (!list_.IsSelected(i)) {
      ++i;
      continue;
    }
    if (i < target) --target;
    // A refused deletion ends the loop at once. The items removed so far are still arranged, and a
    // current item is still chosen below.
    if (!list_.DeleteItem(i, alsoSourceFile)) {
      complete = false;
      break;
    }
  }
  // ArrangeItems runs once, after all the removals.
  list_.ArrangeItems();
  if (list_.Count() > 0) {
    // The clamp turns a target of -1 into item 0.
    SelectItem(std::clamp(target, 0, list_.Count() - 1), true, Qt::NoModifier, true);
  } else {
    CurrentIndex = -1;
    list_.SelectionChanged();
  }
  return complete;
}

void TListSelection::DeleteAll() {
  const int count = list_.Count();
  // Index 0 is always deleted. Because DeleteItem's result is ignored, the count bound ends the
  // loop even when an item refuses to go.
  for (int i = 0; i < count && list_.Count() > 0; ++i) list_.DeleteItem(0, false);
  CurrentIndex = -1;
  list_.SelectionChanged();
}
