/*
 * Connects a scrolling Qt widget to TListSelection. The widget is the TSelectableList that the
 * rules act on, and it answers through the icon views a subclass supplies with Items and Count.
 * Mouse presses and releases arrive from the icon views, and keys and focus come from Qt; each is
 * passed to Selection. The rules call back into SetSelected, SetFocusMark, ShowCurrent,
 * SelectionChanged and AutoPreview, which update the views and call the hooks the main window
 * sets. Pop-up menus come from the pointers the main window assigns, shown over an item or over
 * the empty area.
 */
#include "editor/browsers/ListViewScrollBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <utility>

#include "editor/browsers/NodeIconView.h"
#include "model/NodeData_Prj.h"

// The canvas is not resized with the area, so a subclass sizes it to fit its laid-out items and
// the scroll bars follow. StrongFocus lets clicks and Tab give the list the keys. With tracking
// on, the bars report every position while they are dragged.
TVL_ListViewScrollBox::TVL_ListViewScrollBox(QWidget* parent) : QScrollArea(parent), canvas_(new QWidget) {
  setFocusPolicy(Qt::StrongFocus);
  setWidgetResizable(false);
  canvas_->setObjectName("Canvas");
  setWidget(canvas_);
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
}

void TVL_ListViewScrollBox::ItemsReleasing() {
  // Told once: whoever listened has let go.
  if (const std::function<void()> listener = std::exchange(OnItemsReleasing, nullptr)) listener();
}

void TVL_ListViewScrollBox::ItemReleasing(const TVLNodeData& node) {
  // A copy: the listener may stop listening while it is told.
  if (const std::function<void(const TVLNodeData&)> listener = OnItemReleasing) listener(node);
}

TVLNodeIconView* TVL_ListViewScrollBox::CurrentItem() const {
  return Selection.CurrentIndex == -1 ? nullptr : Items(Selection.CurrentIndex);
}

int TVL_ListViewScrollBox::IndexOfView(const TVLNodeIconView* view) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i) == view) return i;
  return -1;
}

int TVL_ListViewScrollBox::NextIndexOfKinds(int start, unsigned kinds) const {
  if (start == -1) return -1;
  for (int i = start + 1; i < Count(); ++i) {
    const int kind = Items(i)->NodeData()->GetKind();
    // Kinds outside 0..15 never match, which also keeps the shift inside the mask. For example, a
    // mask of 0x40 finds only items of kind 6.
    if (kind >= 0 && kind <= 15 && (kinds & (1u << kind))) return i;
  }
  return -1;
}

int TVL_ListViewScrollBox::PrevIndexOfKinds(int start, unsigned kinds) const {
  if (start == -1) return -1;
  // Using min with Count lets a start past the end search from the last item. The item at start is
  // never tested, here or in NextIndexOfKinds.
  for (int i = std::min(start, Count()) - 1; i >= 0; --i) {
    const int kind = Items(i)->NodeData()->GetKind();
    if (kind >= 0 && kind <= 15 && (kinds & (1u << kind))) return i;
  }
  return -1;
}

void TVL_ListViewScrollBox::ItemPressed(TVLNodeIconView& view, Qt::MouseButton button,
                                        Qt::KeyboardModifiers shift) {
  for (int i = 0; i < Count(); ++i) {
    // This is the same linear search as IndexOfView; a view that is not in the list is ignored.
    if (Items(i) != &view) continue;
    // A right press takes the focus here because it may select nothing new, and then ShowCurrent
    // is never reached.
    if (button == Qt::RightButton) setFocus(Qt::MouseFocusReason);
    Selection.ItemPressed(i, button, shift);
    return;
  }
}

void TVL_ListViewScrollBox::ItemReleased(TVLNodeIconView& view, Qt::MouseButton button) {
  const int i = IndexOfView(&view);
  if (i != -1) Selection.ItemReleased(i, button);
}

bool TVL_ListViewScrollBox::IsSelected(int index) const {
  return Items(index)->Selected();
}

void TVL_ListViewScrollBox::SetSelected(int index, bool on) {
  TVLNodeIconView* view = Items(index);
  // An unchanged flag is skipped, so nothing repaints. A newly selected view scrolls itself into
  // view.
  if (view->Selected() == on) return;
  view->SetSelected(on);
}

void TVL_ListViewScrollBox::SetFocusMark(int index, bool on) {
  Items(index)->SetFocusMark(on);
}

void TVL_ListViewScrollBox::ShowCurrent(int index) {
  TVLNodeIconView* view = Items(index);
  ensureWidgetVisible(view, 0, 0);
  // The focus is taken only when there is no parent or the parent is shown, so a selection made
  // while the list is hidden does not pull the focus to it.
  if (parentWidget() == nullptr || parentWidget()->isVisible()) setFocus(Qt::OtherFocusReason);
}

void TVL_ListViewScrollBox::SelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged();
  canvas_->update();
}

void TVL_ListViewScrollBox::AutoPreview() {
  // All three must hold: the preference hook exists, it answers true, and a preview hook is set.
  if (AutoPreviewEnabled && AutoPreviewEnabled() && OnAutoPreview) OnAutoPreview();
}

void TVL_ListViewScrollBox::keyPressEvent(QKeyEvent* event) {
  bool activate = false;
  // Keys the rules do not use go to the scroll area, which may scroll with them.
  if (!Selection.KeyPressed(event->key(), event->modifiers(), activate)) {
    QScrollArea::keyPressEvent(event);
    return;
  }
  event->accept();
  // The item's own double-click event: whatever a double click on it does, Enter does, in every
  // list that wires its items (the browsers and the strip).
  if (!activate) return;
  if (TVLNodeIconView* view = CurrentItem(); view != nullptr && view->OnDoubleClick)
    view->OnDoubleClick(*view);
}

void TVL_ListViewScrollBox::keyReleaseEvent(QKeyEvent* event) {
  // Every release reaches the rules, including keys the press did not use, so the Shift and
  // Control flags clear.
  Selection.KeyReleased(event->key());
  QScrollArea::keyReleaseEvent(event);
}

void TVL_ListViewScrollBox::RepaintSelected() {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Selected()) Items(i)->update();
}

void TVL_ListViewScrollBox::focusInEvent(QFocusEvent* event) {
  // Gaining focus with no current item selects and previews item 0. Otherwise only the selected
  // items repaint, because their dotted caption frame depends on the list having the focus.
  if (Selection.CurrentIndex == -1 && Count() > 0) {
    Selection.SelectItem(0, true, Qt::NoModifier, true);
  } else {
    RepaintSelected();
  }
  QScrollArea::focusInEvent(event);
}

void TVL_ListViewScrollBox::focusOutEvent(QFocusEvent* event) {
  // This repaint removes the dotted frames now that the list has lost the focus.
  RepaintSelected();
  QScrollArea::focusOutEvent(event);
}

void TVL_ListViewScrollBox::mousePressEvent(QMouseEvent* event) {
  // A click on the empty area clears the selection.
  Selection.ClearSelection();
  QScrollArea::mousePressEvent(event);
}

bool TVL_ListViewScrollBox::PopupItemMenu(const QPoint& globalPos) {
  // popup does not wait for the menu, so the call returns at once.
  if (ItemPopupMenu == nullptr) return false;
  ItemPopupMenu->popup(globalPos);
  return true;
}

void TVL_ListViewScrollBox::contextMenuEvent(QContextMenuEvent* event) {
  // The menu key opens the current item's menu over the item, as a right click on it would.
  TVLNodeIconView* current = CurrentItem();
  // Only a keyboard request with a current item opens over that item. The item is scrolled into
  // view first, so the centre being mapped is on screen.
  if (event->reason() == QContextMenuEvent::Keyboard && current != nullptr) {
    ensureWidgetVisible(current, 0, 0);
    if (PopupItemMenu(current->mapToGlobal(current->rect().center()))) {
      event->accept();
      return;
    }
  }
  // Items open their own menu; what reaches the list came from its empty area (or an arrow).
  if (ListPopupMenu == nullptr) {
    // An ignored event goes on to the parent widget.
    event->ignore();
    return;
  }
  ListPopupMenu->popup(event->globalPos());
  event->accept();
}
