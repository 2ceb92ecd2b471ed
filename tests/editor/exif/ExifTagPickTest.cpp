// The IPTC tag picker: its moves between the lists, which row is selected after a move, and the
// dialog's buttons.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "ExifFixtures.h"
#include "TestEnvironment.h"
#include "editor/tools/ExifTagLists_VL.h"
#include "editor/tools/ExifTagPickDlg_VL.h"

namespace {

// Each letter becomes one item whose Text is the letter, with its other member set to the letter
// plus "Tag", so Letters reads a list back as a string.
std::vector<TTagItem> Items(const std::string& letters) {
  std::vector<TTagItem> items;
  for (const char c : letters) items.push_back({std::string(1, c), std::string(1, c) + "Tag"});
  return items;
}

std::string Letters(const std::vector<TTagItem>& items) {
  std::string s;
  for (const TTagItem& item : items) s += item.Text;
  return s;
}

}  // namespace

TEST(ExifTagLists, MovesKeepOrderAndSelectTheNextRow) {
  struct Case {
    const char* what;
    std::string from, to;
    std::vector<int> selected;
    bool toSorted;
    std::string fromAfter, toAfter;
    int next;
  };
  // Reading a case: "abcd" with row 1 selected moves b to the end of "x", giving "acd" and "xb",
  // and row 1 (now c) is next; rows {3, 0} go over as "ad"; once the last row is gone the new
  // last, row 2, is next; an emptied list gives -1.
  const Case cases[] = {
      {"one row, the next takes its place", "abcd", "x", {1}, false, "acd", "xb", 1},
      {"rows picked out of order are appended in list order", "abcd", "x", {3, 0}, false, "bc", "xad", 0},
      {"the last row: the new last one is selected", "abcd", "", {3}, false, "abc", "d", 2},
      {"nothing selected moves nothing and selects the first", "abc", "x", {}, false, "abc", "x", 0},
      {"the last item leaves an empty list", "a", "", {0}, false, "", "a", -1},
      {"into a sorted list at the sorted places", "db", "ace", {0, 1}, true, "", "abcde", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TTagItem> from = Items(c.from);
    std::vector<TTagItem> to = Items(c.to);
    // The return value is the source row to select after the move.
    EXPECT_EQ(MoveSelectedTags(from, to, c.selected, c.toSorted), c.next);
    EXPECT_EQ(Letters(from), c.fromAfter);
    EXPECT_EQ(Letters(to), c.toAfter);
  }
  std::vector<TTagItem> from = Items("ca");
  std::vector<TTagItem> to = Items("bd");
  // Moving all into a sorted list merges "ca" into "bd" as "abcd" and leaves the source empty.
  MoveAllTags(from, to, true);
  EXPECT_EQ(Letters(to), "abcd");
  EXPECT_TRUE(from.empty());
}

TEST(ExifTagPickDlg, ListsTheFilesTagsAndMovesThemWithButtonsAndDoubleClicks) {
  vl::test::PhotoSpec spec;
  spec.Iptc = {{"Caption", "Boats"}};
  const auto path = vl::test::MakeTempDir("photos") / "photo.jpg";
  vl::test::WriteFileBytes(path, vl::test::CameraJpeg(spec));
  TExifViewer viewer;
  viewer.LoadFile(path.string());

  TTagPickDlg dialog;
  // Fill puts the file's own tag, Caption (shown by its description), in DstList and the rest in
  // SrcList, sorted so By-line comes first.
  dialog.Fill(viewer);
  ASSERT_EQ(dialog.DstList->count(), 1);
  EXPECT_EQ(dialog.DstList->item(0)->text(), "Caption/Abstract");
  EXPECT_EQ(dialog.UsedNames(), std::vector<std::string>{"Caption"});
  const int available = dialog.SrcList->count();
  EXPECT_GT(available, 20);
  EXPECT_EQ(dialog.SrcList->item(0)->text(), "By-line");

  // Rows 0 and 2 move together; the source's current row goes back to 0.
  dialog.SrcList->item(0)->setSelected(true);
  dialog.SrcList->item(2)->setSelected(true);
  dialog.IncludeBtn->click();
  EXPECT_EQ(dialog.DstList->count(), 3);
  EXPECT_EQ(dialog.SrcList->currentRow(), 0);

  // UsedNames gives tag names, Byline rather than the shown By-line, in list order.
  EXPECT_EQ(dialog.UsedNames(), (std::vector<std::string>{"Caption", "Byline", "Category"}));

  dialog.DstList->item(0)->setSelected(true);
  // The double click excludes the selected Caption: two items left the source and one came back,
  // so available - 1.
  emit dialog.DstList->itemDoubleClicked(dialog.DstList->item(0));
  EXPECT_EQ(dialog.SrcList->count(), available - 1);
  EXPECT_EQ(dialog.UsedNames(), (std::vector<std::string>{"Byline", "Category"}));

  dialog.IncAllBtn->click();
  EXPECT_EQ(dialog.SrcList->count(), 0);
  // With the source empty, the include buttons are disabled and Exclude All stays enabled.
  EXPECT_FALSE(dialog.IncludeBtn->isEnabled());
  EXPECT_FALSE(dialog.IncAllBtn->isEnabled());
  EXPECT_TRUE(dialog.ExAllBtn->isEnabled());
  dialog.ExAllBtn->click();
  EXPECT_EQ(dialog.DstList->count(), 0);
  EXPECT_FALSE(dialog.ExcludeBtn->isEnabled());
  // After Exclude All, By-line is first again, so the returned items keep the source sorted.
  EXPECT_EQ(dialog.SrcList->item(0)->text(), "By-line");
}
