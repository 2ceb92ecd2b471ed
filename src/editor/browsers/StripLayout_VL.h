#pragma once
// The slide strip's rules, apart from any widget: where thumbnails and arrows lie, how a dragged
// selection is reordered, which drops are refused, when a wave file plays over music, which way a
// drag scrolls, and what a drop of shell files is told. The strip widget only places and paints what
// these compute, so the rules are tested without a screen.

#include <QRect>
#include <string>
#include <utility>
#include <vector>

namespace vl::strip {

// The drawn artwork's sizes: an arrow after every slide, and the start mark before the first.
inline constexpr int kArrowWidth = 25;
inline constexpr int kArrowPictureHeight = 46;
inline constexpr int kStartWidth = 33;
inline constexpr int kStartPictureHeight = 67;
// Space above and below a thumbnail within its row.
inline constexpr int kRowPadding = 14;

// A row is as high as the highest thumbnail plus the padding; an empty strip takes the thumbnail
// size in use for new views.
int RowHeight(const std::vector<QSize>& views, int newViewHeight);

// The strip panel's height when a project opens: the height the user left it at (stored, -1 when
// never kept), else one row (oneRow). A stored height is outside input: it stays at least
// kMinStripPanelHeight and leaves the browsers above at least as much, within total.
inline constexpr int kMinStripPanelHeight = 30;
int StripPanelHeight(int stored, int oneRow, int total);

struct StripLayoutInput {
  std::vector<QSize> Views;  // the thumbnails' sizes in show order
  int NewViewHeight = 120;   // the height of a new view, for an empty strip
  int SlidesPerRow = 0;      // 0: as many as fit the client width
  int ClientWidth = 0;
};

struct StripLayoutResult {
  int RowHeight = 0;
  QRect Start;                // the start arrow
  std::vector<QRect> Views;   // view i
  std::vector<QRect> Arrows;  // the arrow after view i
  std::vector<int> Rows;      // the row of view i
  int RowCount = 1;
  // The scrolled area's size: to the right edge of the rightmost arrow, and every row.
  int ContentWidth = 0;
  int ContentHeight = 0;
};

// Lays the strip out in content coordinates: the start arrow at the left of the first row, then each
// thumbnail followed by its arrow. A new row begins after every SlidesPerRow slides or, when that is
// 0, before a slide that would cross the client width; later rows begin where the first slide does.
StripLayoutResult LayoutStrip(const StripLayoutInput& input);

// Moving the selected slides to a drop position (0..count): the slides end up next to each other, in
// their old order, just before the position as counted among the other slides.
struct SelectionMove {
  std::vector<std::pair<int, int>> Moves;  // single moves (from, to), in the order they are made
  std::vector<int> Order;                  // Order[k]: the old index of the slide now at k
  std::vector<int> Select;                 // the indexes to select, in order; the last becomes current
};
SelectionMove MoveSelection(int count, const std::vector<int>& selected, int target);

// Whether a slide dragged within the strip from index dragged may be dropped at position; a drop
// onto a thumbnail, or onto the arrow just before or just after the dragged slide, is refused.
enum class DropZone { Thumbnail, Arrow, StartArrow, EmptyArea };
bool MoveDropAllowed(DropZone zone, int position, int dragged);

// Whether a node made from file and inserted at a place with a music node (MIDI or MP3) before it
// should play on the second channel: wave files do, over the music.
bool WantsSecondChannel(const std::string& file, int nodeKind, bool musicBefore);

// The horizontal scroll step while a drag is at x in a client area of width: -1 near the left edge,
// +1 near the right one, else 0.
int AutoScrollStep(int x, int width);

// The hint shown while shell files are dragged over the strip. position is the zone's drop position;
// fileCount the number of files dragged; empty whether the project has no slides.
std::string ShellDropHint(DropZone zone, int position, int fileCount, bool empty);

}  // namespace vl::strip
