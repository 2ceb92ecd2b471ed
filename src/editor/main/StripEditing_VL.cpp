/*
 * Adapts a TPrjView to the TEditStrip interface by forwarding each call, some to the view and some
 * to its list. Insert, replace and delete pass false as the view's last argument. view_ is a
 * reference, so the view must outlive this object.
 */
#include "editor/main/StripEditing_VL.h"

#include "editor/browsers/PrjView_VL.h"

TProjectDocument& TPrjViewEditStrip::Document() {
  return view_.Document();
}

std::vector<int> TPrjViewEditStrip::SelectedIndexes() const {
  return view_.SelectedIndexes();
}

int TPrjViewEditStrip::CurrentIndex() const {
  // The current and insertion indexes come from the view's list, not from the view itself.
  return view_.List().CurrentIndex();
}

int TPrjViewEditStrip::InsertionIndex() const {
  return view_.List().InsertionIndex();
}

void TPrjViewEditStrip::InsertNode(std::unique_ptr<TVLNodeData> node, int index) {
  view_.InsertNode(std::move(node), index, false);
}

void TPrjViewEditStrip::ReplaceNode(int index, std::unique_ptr<TVLNodeData> node) {
  view_.ReplaceNode(index, std::move(node), false);
}

void TPrjViewEditStrip::DeleteSelected() {
  view_.DeleteSelected(false);
}

void TPrjViewEditStrip::Layout() {
  view_.Layout();
}

void TPrjViewEditStrip::ClearSelection() {
  view_.List().ClearSelection();
}

// Adding one index goes straight to the list's SelectItem with no keyboard modifier, while
// SelectCurrent goes through the view.
void TPrjViewEditStrip::AddToSelection(int index) {
  view_.List().SelectItem(index, false, Qt::NoModifier, false);
}

void TPrjViewEditStrip::SelectCurrent(int index) {
  view_.SelectCurrent(index);
}
