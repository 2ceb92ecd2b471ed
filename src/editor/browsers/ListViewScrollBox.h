#pragma once
// TVL_ListViewScrollBox: a scrolling list of icon views with a current item, a multi-selection made
// with the mouse, Ctrl and Shift, keyboard steps and deletion of the selected items. The rules live
// in TListSelection; this widget holds the items' canvas, passes mouse and keys to the rules and
// paints. Subclasses own the items (TVL_BrowseViewScrollBox) and lay them out.

#include <QScrollArea>
#include <functional>

#include "editor/browsers/ListSelection.h"

class QMenu;
class TVLNodeData;
class TVLNodeIconView;

class TVL_ListViewScrollBox : public QScrollArea, public TSelectableList {
 public:
  explicit TVL_ListViewScrollBox(QWidget* parent = nullptr);

  virtual TVLNodeIconView* Items(int index) const = 0;
  int Count() const override = 0;
  virtual void ResetSelectionState() { Selection.ResetSelectionState(); }
  bool DeleteItem(int /*index*/, bool /*alsoSourceFile*/) override { return false; }
  // The slide strip answers true: its captions carry the position.
  virtual bool IsProjectList() const { return false; }

  // The widget the items are children of (scrolled by the area).
  QWidget* Canvas() const { return canvas_; }

  void SelectItem(int index, bool clearOthers, Qt::KeyboardModifiers shift, bool autoPreview) {
    Selection.SelectItem(index, clearOthers, shift, autoPreview);
  }
  void ClearSelection() { Selection.ClearSelection(); }
  void SelectAll() { Selection.SelectAll(); }
  void SelectNext() { Selection.SelectNext(); }
  void SelectPrevious() { Selection.SelectPrevious(); }
  bool DeleteSelected(bool alsoSourceFile) { return Selection.DeleteSelected(alsoSourceFile); }
  void DeleteAll() { Selection.DeleteAll(); }
  int CurrentIndex() const { return Selection.CurrentIndex; }
  TVLNodeIconView* CurrentItem() const;
  // Its index; -1 when it is not in the list (index 0 is a real item).
  int IndexOfView(const TVLNodeIconView* view) const;
  // The next / previous item from start whose node kind (0..15) is in the kinds mask; -1 when none.
  int NextIndexOfKinds(int start, unsigned kinds) const;
  int PrevIndexOfKinds(int start, unsigned kinds) const;

  // An item reports a mouse press and its release (icon views call these).
  void ItemPressed(TVLNodeIconView& view, Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void ItemReleased(TVLNodeIconView& view, Qt::MouseButton button);

  // TSelectableList
  bool IsSelected(int index) const override;
  void SetSelected(int index, bool on) override;
  void SetFocusMark(int index, bool on) override;
  void ShowCurrent(int index) override;
  void SelectionChanged() override;
  void AutoPreview() override;

  TListSelection Selection{*this};
  // Set by the main window: its commands' state update, and the auto-preview of the selected item,
  // called only while AutoPreviewEnabled answers true (the preference, read at each selection).
  std::function<void()> OnSelectionChanged;
  std::function<void()> OnAutoPreview;
  std::function<bool()> AutoPreviewEnabled;
  // Set by the one who keeps an index into the list or a node of one of its items beyond the call that
  // gave it (the previewer): it is told before the items go, cleared or with the list destroyed, and
  // must let go of them then without reading the list.
  std::function<void()> OnItemsReleasing;
  // Set by the same one: told of each item that goes on its own (deleted, or its node replaced),
  // with the item's node, which still lives and is still in the list; it goes when this returns.
  std::function<void(const TVLNodeData& node)> OnItemReleasing;
  // The main window's pop-up menus (not owned; null for none): over an item, which the right press
  // has selected first (the menu key opens it over the current item), and over the list's empty
  // area.
  QMenu* ItemPopupMenu = nullptr;
  QMenu* ListPopupMenu = nullptr;
  // Opens the item pop-up at the global position; false when the list has none.
  bool PopupItemMenu(const QPoint& globalPos);

 protected:
  // Enter runs the current item's double-click event; the arrows step.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void RepaintSelected();
  // The subclass that owns the items calls it before they go (see OnItemsReleasing).
  void ItemsReleasing();
  // The same for one item's node (see OnItemReleasing).
  void ItemReleasing(const TVLNodeData& node);

 private:
  QWidget* canvas_;
};
