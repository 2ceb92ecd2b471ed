// The slide strip's rules without a screen: layout, moving a selection, refused drops, the second
// channel, auto-scrolling and the hints; and what a drop of files into a folder does.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TestEnvironment.h"
#include "editor/browsers/ShellDrops_VL.h"
#include "editor/browsers/StripLayout_VL.h"

namespace {

namespace fs = std::filesystem;
using namespace vl::strip;
using vl::browsers::FolderDropEffectFor;

// Every view gets the same size, and NewViewHeight copies its height. A perRow of 0 lets the
// client width decide how many slides go in a row, as the "fit" cases in RowsAndRowHeight show. A
// positive perRow fixes the row length whatever the width.
StripLayoutInput Strip(int count, QSize size, int perRow, int clientWidth) {
  StripLayoutInput input;
  input.Views.assign(static_cast<std::size_t>(count), size);
  input.NewViewHeight = size.height();
  input.SlidesPerRow = perRow;
  input.ClientWidth = clientWidth;
  return input;
}

// The cases keep the height between 30 and the total less 30: 100000 in 600 gives 570, and 10
// gives 30. In a 40-pixel window the lower bound of 30 wins over the upper bound of 10, so the
// result is 30. A stored -1 falls back to the one-row height of 168.
TEST(StripLayoutTest, TheStripPanelOpensAtTheKeptHeight) {
  const struct {
    int stored, oneRow, total, height;
  } cases[] = {
      {-1, 168, 600, 168},      // never kept: one row
      {250, 168, 600, 250},     // kept: as left
      {10, 168, 600, 30},       // too low to show anything
      {100000, 168, 600, 570},  // damaged: the browsers keep their least height
      {250, 168, 40, 30},       // a tiny window
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripPanelHeight(c.stored, c.oneRow, c.total), c.height) << c.stored << " in " << c.total;
}

TEST(StripLayoutTest, RowsAndRowHeight) {
  // A slide with its arrow takes 160 + 25 pixels after the 33-pixel start mark: three fit in 589.
  struct Case {
    const char* name;
    int count;
    QSize size;
    int perRow;
    int clientWidth;
    int rowHeight;
    std::vector<int> rows;
  };
  // The row height is the thumbnail height plus 14: 120 gives 134, 60 gives 74 and 240 gives 254.
  // Three slides span 33 + 3 × 185 = 588 pixels, yet a width of 588 fits only two per row and 589
  // fits three, so a row needs one pixel more than its content. A width below one slide still puts
  // one slide in each row.
  const Case cases[] = {
      {"empty", 0, {160, 120}, 0, 800, 134, {}},
      {"three per row", 7, {160, 120}, 3, 2000, 134, {0, 0, 0, 1, 1, 1, 2}},
      {"fit: three fit exactly", 5, {160, 120}, 0, 589, 134, {0, 0, 0, 1, 1}},
      {"fit: one pixel short", 5, {160, 120}, 0, 588, 134, {0, 0, 1, 1, 2}},
      {"fit: narrower than one slide", 3, {160, 120}, 0, 50, 134, {0, 1, 2}},
      {"small thumbnails", 2, {80, 60}, 0, 800, 74, {0, 0}},
      {"large thumbnails", 1, {320, 240}, 0, 800, 254, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StripLayoutResult layout = LayoutStrip(Strip(c.count, c.size, c.perRow, c.clientWidth));
    EXPECT_EQ(layout.RowHeight, c.rowHeight);
    EXPECT_EQ(layout.Rows, c.rows);
    // An empty strip still counts as one row, so its content height is one row height, 134.
    const int rowCount = c.rows.empty() ? 1 : c.rows.back() + 1;
    EXPECT_EQ(layout.RowCount, rowCount);
    EXPECT_EQ(layout.ContentHeight, rowCount * c.rowHeight);
  }
}

// Slide i starts at x = 33 + 185·i and sits 14 pixels down, at the bottom of its 134-pixel row.
// Its 25-pixel arrow starts at the slide's right edge and spans the full row height. With three
// per row the fourth slide wraps to y = 134 + 14 = 148.
TEST(StripLayoutTest, PlacesStartArrowsAndThumbnails) {
  const StripLayoutResult layout = LayoutStrip(Strip(4, {160, 120}, 3, 2000));
  EXPECT_EQ(layout.Start, QRect(0, 0, 33, 134));
  EXPECT_EQ(layout.Views[0], QRect(33, 14, 160, 120));
  EXPECT_EQ(layout.Arrows[0], QRect(193, 0, 25, 134));
  EXPECT_EQ(layout.Views[2], QRect(403, 14, 160, 120));
  EXPECT_EQ(layout.Arrows[2], QRect(563, 0, 25, 134));
  // The second row begins where the first slide does, not at the start mark.
  EXPECT_EQ(layout.Views[3], QRect(33, 148, 160, 120));
  EXPECT_EQ(layout.Arrows[3], QRect(193, 134, 25, 134));
  // 33 + 3 × 185 = 588 is the width of the widest row, not of all four slides.
  EXPECT_EQ(layout.ContentWidth, 588);
  // An empty strip still shows its start mark.
  EXPECT_EQ(LayoutStrip(Strip(0, {160, 120}, 0, 100)).ContentWidth, 33);
}

// The target is a gap in the old numbering, the one just before slide target. For 6 slides with
// {1, 3} moved to 5: removing them leaves 0 2 4 5, they go back in before 5 to give 0 2 4 1 3 5,
// and they end up at 3 and 4. An empty selection leaves the order as it is and selects nothing.
TEST(StripLayoutTest, MoveSelection) {
  struct Case {
    int count;
    std::vector<int> selected;
    int target;
    std::vector<int> order;
    std::vector<int> select;  // the last is current
  };
  const Case cases[] = {
      {6, {1, 3}, 5, {0, 2, 4, 1, 3, 5}, {3, 4}},
      {6, {3, 4}, 0, {3, 4, 0, 1, 2, 5}, {0, 1}},
      {6, {1, 4}, 3, {0, 2, 1, 4, 3, 5}, {2, 3}},
      {3, {2}, 0, {2, 0, 1}, {0}},
      {4, {1}, 4, {0, 2, 3, 1}, {3}},
      {3, {}, 1, {0, 1, 2}, {}},
      // A drop mark just before the first selected slide: the selection stays in its order there.
      {4, {0, 1, 2, 3}, 0, {0, 1, 2, 3}, {2, 1, 0, 3}},
      {4, {1, 3}, 1, {0, 1, 3, 2}, {1, 2}},
      {5, {2, 4}, 2, {0, 1, 2, 4, 3}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.selected) + " to " + std::to_string(c.target));
    const SelectionMove move = MoveSelection(c.count, c.selected, c.target);
    EXPECT_EQ(move.Order, c.order);
    EXPECT_EQ(move.Select, c.select);
    // The single moves replay to the same order.
    std::vector<int> replay;
    for (int i = 0; i < c.count; ++i) replay.push_back(i);
    // Each move takes the item out at from and puts it back at to, counted in the list after the
    // removal. So each pair works on the order the earlier pairs left.
    for (const auto& [from, to] : move.Moves) {
      const int item = replay[static_cast<std::size_t>(from)];
      replay.erase(replay.begin() + from);
      replay.insert(replay.begin() + to, item);
    }
    EXPECT_EQ(replay, c.order);
  }
}

// Position names the gap before that slide. A drop is refused where it would leave the order
// unchanged: either arrow beside the dragged slide 2 (positions 2 and 3), the start arrow for
// slide 0, and the end of the strip for the last slide. A drop on a thumbnail is refused here too.
TEST(StripLayoutTest, MoveDropRefusal) {
  struct Case {
    DropZone zone;
    int position;
    int dragged;
    bool allowed;
  };
  const Case cases[] = {
      {DropZone::Arrow, 2, 2, false},  // the arrow just before slide 2 (after slide 1)
      {DropZone::Arrow, 3, 2, false},  // the arrow just after slide 2
      {DropZone::Arrow, 4, 2, true},       {DropZone::StartArrow, 0, 2, true},  // slide 2 becomes slide 0
      {DropZone::StartArrow, 0, 0, false}, {DropZone::EmptyArea, 5, 4, false},  // the last slide onto the end
      {DropZone::EmptyArea, 5, 2, true},   {DropZone::Thumbnail, 0, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoveDropAllowed(c.zone, c.position, c.dragged), c.allowed)
        << static_cast<int>(c.zone) << " " << c.position << " " << c.dragged;
}

// The extension check ignores case and accepts both .wav and .wave. A false third argument turns
// it off, and so does a .wav that belongs to a folder name in the path.
TEST(StripLayoutTest, SecondChannelAutoScrollAndHints) {
  EXPECT_TRUE(WantsSecondChannel("/m/voice.wav", 13, true));
  EXPECT_TRUE(WantsSecondChannel("/m/VOICE.WAVE", 13, true));
  EXPECT_FALSE(WantsSecondChannel("/m/voice.wav", 13, false));
  EXPECT_FALSE(WantsSecondChannel("/m/song.mp3", 13, true));
  EXPECT_FALSE(WantsSecondChannel("/m.wav/picture", 6, true));

  // The band is 20 pixels at each edge of a 500-pixel view: 19 scrolls up and 481 scrolls down,
  // while 20 and 480 themselves stay still.
  EXPECT_EQ(AutoScrollStep(19, 500), -1);
  EXPECT_EQ(AutoScrollStep(20, 500), 0);
  EXPECT_EQ(AutoScrollStep(480, 500), 0);
  EXPECT_EQ(AutoScrollStep(481, 500), 1);

  // The count picks "link" or "links". An empty-area drop with the last argument true goes to the
  // beginning, not the end. Arrow position 2 is shown one-based, as position 3, and a thumbnail
  // takes no drop.
  EXPECT_EQ(ShellDropHint(DropZone::StartArrow, 0, 1, false), "Add link to beginning of project");
  EXPECT_EQ(ShellDropHint(DropZone::StartArrow, 0, 2, false), "Add links to beginning of project");
  EXPECT_EQ(ShellDropHint(DropZone::EmptyArea, 0, 1, true), "Add link to beginning of project");
  EXPECT_EQ(ShellDropHint(DropZone::EmptyArea, 4, 3, false), "Add links to end of project");
  EXPECT_EQ(ShellDropHint(DropZone::Arrow, 2, 1, false), "Add link at position 3 in project");
  EXPECT_EQ(ShellDropHint(DropZone::Thumbnail, 1, 1, false), "Can't drop here");
}

TEST(FolderDropTest, DropEffectTable) {
  // In these cases Shift+Ctrl asks for a link and falls back to a move, Shift asks for a move and
  // falls back to a copy, and Ctrl asks for a copy and falls back to a move. With no keys a single
  // program is linked if that is allowed, else copied. Other files get the first allowed of copy,
  // move and link, or no action when nothing is allowed. A position of 100 in 200 keeps these
  // cases out of the scroll band.
  const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  struct Case {
    Qt::KeyboardModifiers keys;
    Qt::DropActions allowed;
    bool program;
    Qt::DropAction effect;
  };
  const Case cases[] = {
      {shift | ctrl, all, false, Qt::LinkAction},
      {shift | ctrl, Qt::CopyAction | Qt::MoveAction, false, Qt::MoveAction},
      {shift, all, false, Qt::MoveAction},
      {shift, Qt::CopyAction, false, Qt::CopyAction},
      {ctrl, all, false, Qt::CopyAction},
      {ctrl, Qt::MoveAction | Qt::LinkAction, false, Qt::MoveAction},
      {none, all, true, Qt::LinkAction},
      {none, Qt::CopyAction | Qt::MoveAction, true, Qt::CopyAction},
      {none, all, false, Qt::CopyAction},
      {none, Qt::MoveAction | Qt::LinkAction, false, Qt::MoveAction},
      {none, Qt::LinkAction, false, Qt::LinkAction},
      {none, {}, false, Qt::IgnoreAction},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderDropEffectFor(c.keys, c.allowed, c.program, 100, 200).Action, c.effect)
        << c.keys.toInt() << " " << c.allowed.toInt() << " " << c.program;

  // Near the top or bottom edge the view scrolls.
  EXPECT_TRUE(FolderDropEffectFor(none, all, false, 14, 200).Scroll);
  // Here the band is 15 pixels of a 200-pixel height: 14 and 186 scroll, while 15 and 185 do not.
  EXPECT_FALSE(FolderDropEffectFor(none, all, false, 15, 200).Scroll);
  EXPECT_FALSE(FolderDropEffectFor(none, all, false, 185, 200).Scroll);
  EXPECT_TRUE(FolderDropEffectFor(none, all, false, 186, 200).Scroll);

  // The .EXE check ignores case, and two programs do not count as a single program.
  EXPECT_TRUE(vl::browsers::IsSingleProgram({"/x/Setup.EXE"}));
  EXPECT_FALSE(vl::browsers::IsSingleProgram({"/x/a.exe", "/x/b.exe"}));
}

TEST(FolderDropTest, NamesStayInsideTheFolder) {
  using vl::browsers::DropTargetName;
  // Only the last name of the dropped path is kept, split at slashes or backslashes, so
  // "../../etc" cannot lead outside /f. A bare ".." leaves no name and becomes "dropped file".
  EXPECT_EQ(DropTargetName("/f", "../../etc/x.jpg"), fs::path("/f/x.jpg"));
  EXPECT_EQ(DropTargetName("/f", "C:\\pics\\y.jpg"), fs::path("/f/y.jpg"));
  EXPECT_EQ(DropTargetName("/f", ".."), fs::path("/f/dropped file"));

  const std::set<fs::path> taken{"/f/a.jpg", "/f/a(1).jpg"};
  const auto isTaken = [&taken](const fs::path& p) { return taken.count(p) > 0; };
  // The number goes between the stem and the extension and counts up from 1 to the first free
  // name: a.jpg and a(1).jpg are taken, so the result is a(2).jpg. A name that is free is kept as
  // it is.
  EXPECT_EQ(vl::browsers::FreeLinkName("/f/a.jpg", isTaken), fs::path("/f/a(2).jpg"));
  EXPECT_EQ(vl::browsers::FreeLinkName("/f/b.jpg", isTaken), fs::path("/f/b.jpg"));
}

TEST(FolderDropTest, CopyMoveAndLinkIntoAFolder) {
  const fs::path from = vl::test::MakeTempDir("from");
  const fs::path to = vl::test::MakeTempDir("to");
  vl::test::WriteFileBytes(from / "a.jpg", "new a");
  vl::test::WriteFileBytes(from / "b.jpg", "b");
  vl::test::WriteFileBytes(to / "a.jpg", "old a");
  // The to folder already holds an a.jpg with other bytes, so the copy below skips that file.
  const std::vector<std::string> files{(from / "a.jpg").string(), (from / "b.jpg").string()};

  // An existing file is never overwritten.
  auto outcome = vl::browsers::DropIntoFolder(files, to, Qt::CopyAction);
  // Count counts only the files actually placed: b.jpg is copied, and a.jpg is left as it was.
  EXPECT_EQ(outcome.Count, 1);
  EXPECT_EQ(vl::test::ReadFileBytes(to / "a.jpg"), "old a");
  EXPECT_EQ(vl::test::ReadFileBytes(to / "b.jpg"), "b");

  // Links keep the file's own extension and are numbered like the rest.
  outcome = vl::browsers::DropIntoFolder(files, to, Qt::LinkAction);
  // Both names are taken in the to folder by now, so the links get (1). A further link to b finds
  // b(1) taken and takes b(2). Each link points at its source path.
  EXPECT_EQ(outcome.Count, 2);
  EXPECT_TRUE(fs::is_symlink(to / "a(1).jpg"));
  EXPECT_EQ(fs::read_symlink(to / "b(1).jpg"), from / "b.jpg");
  outcome = vl::browsers::DropIntoFolder({files[1]}, to, Qt::LinkAction);
  EXPECT_TRUE(fs::is_symlink(to / "b(2).jpg"));

  // A file dropped into its own folder stops a copy or move.
  outcome = vl::browsers::DropIntoFolder({(to / "b.jpg").string()}, to, Qt::MoveAction);
  // The move is stopped and flagged by SameFolder, and b.jpg stays where it is.
  EXPECT_TRUE(outcome.SameFolder);
  EXPECT_TRUE(fs::exists(to / "b.jpg"));

  const fs::path other = vl::test::MakeTempDir("other");
  // A move into another folder removes the source and brings its bytes along.
  outcome = vl::browsers::DropIntoFolder({files[0]}, other, Qt::MoveAction);
  EXPECT_EQ(outcome.Count, 1);
  EXPECT_FALSE(fs::exists(from / "a.jpg"));
  EXPECT_EQ(vl::test::ReadFileBytes(other / "a.jpg"), "new a");

  // FolderDropHint takes the action, the file count and the drop point, and fills them into one
  // message.
  EXPECT_EQ(vl::browsers::FolderDropHint(Qt::MoveAction, 1, 5, 7),
            "1 file(s) were moved.   Files dropped at point (5,7).");
}

}  // namespace
