// Selection, deletion and grid rules of the item lists, on a plain list without a screen.
#include "editor/browsers/ListSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/browsers/IconGeometry.h"

namespace {

// Items named by letters; a delete can be made to fail for one name.
class FakeList : public TSelectableList {
 public:
  explicit FakeList(const std::string& names) {
    for (char c : names) items.push_back({c, false, false});
  }
  int Count() const override { return static_cast<int>(items.size()); }
  bool IsSelected(int i) const override { return items.at(i).selected; }
  void SetSelected(int i, bool on) override { items.at(i).selected = on; }
  void SetFocusMark(int i, bool on) override { items.at(i).focus = on; }
  bool DeleteItem(int i, bool) override {
    if (items.at(i).name == failOn) return false;
    items.erase(items.begin() + i);
    return true;
  }
  void AutoPreview() override { ++previews; }

  std::string Selected() const {
    std::string s;
    for (const Item& item : items)
      if (item.selected) s += item.name;
    return s;
  }
  std::string Names() const {
    std::string s;
    for (const Item& item : items) s += item.name;
    return s;
  }
  struct Item {
    char name;
    bool selected;
    bool focus;
  };
  std::vector<Item> items;
  char failOn = 0;
  int previews = 0;
};

TEST(ListSelection, ClicksWithShiftAndCtrl) {
  FakeList list("abcdef");
  TListSelection sel(list);
  sel.ItemPressed(1, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(list.Selected(), "b");
  // Shift after a plain click: the closed range, in either direction.
  sel.ItemPressed(4, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(list.Selected(), "bcde");
  sel.ItemPressed(0, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(list.Selected(), "ab");
  EXPECT_EQ(sel.AnchorIndex, 1);
  // Ctrl adds an unselected item, and deselects a selected one without moving the current item.
  sel.ItemPressed(3, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(list.Selected(), "abd");
  EXPECT_EQ(sel.CurrentIndex, 3);
  sel.ItemPressed(1, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(list.Selected(), "ad");
  EXPECT_EQ(sel.CurrentIndex, 3);
  // A plain click after Ctrl was released elsewhere (no key release reached the list) is plain.
  sel.ItemPressed(5, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(list.Selected(), "f");
}

// A plain press on an item of a larger selection keeps the selection for a drag; its release, when no
// drag started, leaves that item alone selected, as a click does: on the current item as on any other.
TEST(ListSelection, APressOnASelectedItemKeepsTheSelectionUntilTheRelease) {
  FakeList list("abcd");
  TListSelection sel(list);
  for (const int pressed : {1, 3})
    for (const bool dragged : {false, true}) {
      SCOPED_TRACE(std::string(dragged ? "dragged" : "clicked") + " at " + std::to_string(pressed));
      sel.SelectAll();
      ASSERT_EQ(sel.CurrentIndex, 3);
      sel.ItemPressed(pressed, Qt::LeftButton, Qt::NoModifier);
      EXPECT_EQ(list.Selected(), "abcd");
      EXPECT_EQ(sel.CurrentIndex, pressed);
      if (dragged) sel.DragStarted();
      sel.ItemReleased(pressed, Qt::LeftButton);
      EXPECT_EQ(list.Selected(), dragged ? "abcd" : std::string(1, "abcd"[pressed]));
      EXPECT_EQ(sel.CurrentIndex, pressed);
    }
}

// The current item, deselected with Ctrl, is selected alone again by a plain click.
TEST(ListSelection, APlainClickOnTheDeselectedCurrentItemSelectsItAlone) {
  FakeList list("abcd");
  TListSelection sel(list);
  sel.SelectAll();
  sel.ItemPressed(3, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(list.Selected(), "abc");
  ASSERT_EQ(sel.CurrentIndex, 3);
  sel.ItemPressed(3, Qt::LeftButton, Qt::NoModifier);
  sel.ItemReleased(3, Qt::LeftButton);
  EXPECT_EQ(list.Selected(), "d");
}

TEST(ListSelection, SelectNoneAndPreview) {
  FakeList list("abc");
  TListSelection sel(list);
  sel.SelectItem(1, true, Qt::NoModifier, true);
  EXPECT_EQ(list.previews, 1);
  EXPECT_TRUE(list.items[1].focus);
  sel.SelectItem(-1, true, Qt::NoModifier, false);
  EXPECT_EQ(sel.CurrentIndex, -1);
  EXPECT_EQ(list.Selected(), "");
  EXPECT_FALSE(list.items[1].focus);
  EXPECT_EQ(list.previews, 1);
  // With Ctrl down the selection stays.
  sel.SelectItem(2, true, Qt::NoModifier, false);
  sel.SelectItem(-1, true, Qt::ControlModifier, false);
  EXPECT_EQ(list.Selected(), "c");
}

TEST(ListSelection, ArrowKeysDownGoesBackUpForward) {
  FakeList list("abc");
  TListSelection sel(list);
  bool activate = false;
  EXPECT_TRUE(sel.KeyPressed(Qt::Key_Up, Qt::NoModifier, activate));
  EXPECT_EQ(sel.CurrentIndex, 0);  // no current item: the first
  sel.KeyPressed(Qt::Key_Up, Qt::NoModifier, activate);
  EXPECT_EQ(sel.CurrentIndex, 1);
  sel.KeyPressed(Qt::Key_Down, Qt::NoModifier, activate);
  EXPECT_EQ(sel.CurrentIndex, 0);
  EXPECT_TRUE(sel.KeyPressed(Qt::Key_Return, Qt::NoModifier, activate));
  EXPECT_TRUE(activate);
  EXPECT_FALSE(sel.KeyPressed(Qt::Key_A, Qt::NoModifier, activate));
}

struct DeleteCase {
  const char* names;
  const char* selected;  // names of the selected items
  int current;
  const char* remaining;
  int newCurrent;  // -1: none
};

class DeleteSelected : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteSelected, SelectsTheNearestRemainingItem) {
  const DeleteCase& c = GetParam();
  FakeList list(c.names);
  TListSelection sel(list);
  for (std::size_t i = 0; i < list.items.size(); ++i)
    list.items[i].selected = std::string(c.selected).find(list.items[i].name) != std::string::npos;
  sel.CurrentIndex = c.current;
  EXPECT_TRUE(sel.DeleteSelected(false));
  EXPECT_EQ(list.Names(), c.remaining);
  EXPECT_EQ(sel.CurrentIndex, c.newCurrent);
  if (c.newCurrent >= 0) {
    EXPECT_EQ(list.Selected(), std::string(1, c.remaining[c.newCurrent]));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteSelected,
                         testing::Values(
                             // The current item and the two before it (a Shift range ending there):
                             // the next unselected item after them.
                             DeleteCase{"abcdef", "bcd", 3, "aef", 1},
                             // The last items: the nearest remaining one before them.
                             DeleteCase{"abcdef", "ef", 5, "abcd", 3},
                             // Every item: none is current.
                             DeleteCase{"abc", "abc", 1, "", -1},
                             // Scattered items around the current one.
                             DeleteCase{"abcdef", "ace", 2, "bdf", 1}),
                         [](const testing::TestParamInfo<DeleteCase>& info) {
                           return std::string(info.param.names) + "_" + info.param.selected;
                         });

TEST(ListSelection, AFailedDeleteStopsAndKeepsTheRest) {
  FakeList list("abcde");
  TListSelection sel(list);
  for (char c : std::string("bcd")) list.items[c - 'a'].selected = true;
  list.failOn = 'c';
  sel.CurrentIndex = 3;
  EXPECT_FALSE(sel.DeleteSelected(false));
  EXPECT_EQ(list.Names(), "acde");
}

TEST(GridLayout, PlaceItemWrapsToTheWidth) {
  struct Case {
    int width;
    int index;
    QPoint topLeft;
  } cases[] = {
      {200, 0, {5, 5}},   {200, 1, {5, 135}},  // 200 wide: one column of 160-pixel thumbnails
      {340, 0, {5, 5}},   {340, 1, {175, 5}},  // 340 = 2 x 170: two columns
      {340, 2, {5, 135}}, {100, 3, {5, 395}},  // narrower than one cell: still one column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " wide, item " << c.index);
    EXPECT_EQ(vl::browsers::GridCellTopLeft(c.index, c.width, 160, 120), c.topLeft);
  }
  EXPECT_EQ(vl::browsers::GridColumns(200, 160), 1);
  EXPECT_EQ(vl::browsers::GridColumns(339, 160), 1);
  EXPECT_EQ(vl::browsers::GridColumns(340, 160), 2);
}

}  // namespace
