#pragma once
// The selection rules of an item list, apart from any widget: a current item, a multi-selection made
// with Ctrl and Shift, keyboard steps, and the deletion of the selected items. The list it works on
// answers through TSelectableList; TVL_ListViewScrollBox is that list on screen, tests use a plain
// one.

#include <Qt>

class TSelectableList {
 public:
  virtual ~TSelectableList() = default;
  virtual int Count() const = 0;
  virtual bool IsSelected(int index) const = 0;
  virtual void SetSelected(int index, bool on) = 0;
  virtual void SetFocusMark(int index, bool on) = 0;
  // Removes the item (and what it stands for); false when it could not, which ends a deletion.
  virtual bool DeleteItem(int index, bool alsoSourceFile) = 0;
  virtual void ArrangeItems() {}
  // The item became current: scroll it into view, take the keyboard focus.
  virtual void ShowCurrent(int /*index*/) {}
  // The selection changed: commands update, the list repaints.
  virtual void SelectionChanged() {}
  // The auto-preview of a newly selected item (the list decides whether the preference asks for it).
  virtual void AutoPreview() {}
};

class TListSelection {
 public:
  explicit TListSelection(TSelectableList& list) : list_(list) {}

  int CurrentIndex = -1;
  int AnchorIndex = 0;
  bool CtrlDown = false;
  bool ShiftDown = false;

  // Selects the item (-1: none). With Shift down and an anchor, the closed range from the anchor is
  // the selection; otherwise the item becomes the anchor and, when clearOthers and Ctrl is not down,
  // the only selected item.
  void SelectItem(int index, bool clearOthers, Qt::KeyboardModifiers shift, bool autoPreview);
  void ClearSelection() { SelectItem(-1, true, Qt::NoModifier, false); }
  // Selects item 0 when there is no current item; true when there was none.
  bool EnsureCurrent();
  void SelectNext();
  void SelectPrevious();
  void SelectAll();
  // Asserts that an item is selected.
  int FirstSelectedIndex() const;
  int LastSelectedIndex() const;

  bool ModifierDown() const { return CtrlDown || ShiftDown; }
  // Sets the flags that the state holds; never clears them.
  void ApplyShiftState(Qt::KeyboardModifiers shift);
  // Takes the state of a mouse or key event as it is: it tells the whole truth about the keys, so a
  // release that happened while the list had no focus leaves no flag behind.
  void TakeShiftState(Qt::KeyboardModifiers shift);
  void ResetSelectionState();

  // A mouse press on an item. A plain left press on an item of a larger selection makes it current
  // and keeps the selection, which a drag from there carries along; the release narrows the
  // selection to the item, as a click does, unless a drag started in between.
  void ItemPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void ItemReleased(int index, Qt::MouseButton button);
  // A drag started from the pressed item: its release no longer narrows the selection.
  void DragStarted() { narrowOnRelease_ = -1; }
  // Enter is reported through activate; the arrows move. True when the key was used.
  bool KeyPressed(int key, Qt::KeyboardModifiers shift, bool& activate);
  void KeyReleased(int key);

  // Deletes the selected items and selects the nearest remaining one. False when an item could not
  // be deleted (the selected items after it stay).
  bool DeleteSelected(bool alsoSourceFile);
  void DeleteAll();

 private:
  void SetAllSelected(bool on);
  int SelectedCount() const;
  TSelectableList& list_;
  // The pressed item whose release makes it the only selected one; -1 for none.
  int narrowOnRelease_ = -1;
};
