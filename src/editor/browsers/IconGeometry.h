#pragma once
// The geometry of the browsers, as plain functions: the thumbnail size rules, the look of an icon
// view (colours, edge, picture and caption places) and the grid of a browse list. The widgets only
// paint and place what these compute, so the rules are tested without a screen.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>

class QPalette;

namespace vl::browsers {

// The stored thumbnail size: each side within 16..1024, else the default 160 x 120.
QSize ClampedThumbnailSize(int width, int height);

// The thumbnail of a picture of picture size in a view of view size: the picture's own size when it
// fits the view less a 2-pixel frame, else fitted proportionally into the whole view. Scaled tells
// that the result differs from the full size (the file's own size, which a reduced JPEG decode does
// not show).
struct ThumbnailFit {
  QSize Size;
  bool Scaled = true;
};
ThumbnailFit FitThumbnail(QSize picture, QSize full, QSize view);

// Thumbnail styles, as the preferences offer them.
enum class IconStyle { Flat = 0, Scratched = 1, ThreeD = 2, None = 3 };
enum class IconEdge { None, Etched, Raised, Sunken };

struct IconColors {
  QColor Background;
  QColor Text;
  IconEdge Edge = IconEdge::None;
};
// Colours and edge of a view by style and selection; the system colours come from the palette.
IconColors IconStyleColors(IconStyle style, bool selected, const QPalette& palette);

// Where an icon view draws its parts. textHeight is the caption font's line height; picture the
// thumbnail's size (or the built-in picture's); markWidth the width of one caption mark.
struct IconMarks {
  bool OneToOne = false;  // not Scaled
  bool Used = false;
  bool ShortCut = false;
  bool InSubfolder = false;
};
struct IconLayout {
  QRect Picture;       // where the thumbnail is stretched
  QRect Caption;       // the text area
  int MarksTop = 0;    // y of the caption marks
  int OneToOneX = -1;  // x of each mark, -1 when it is not drawn
  int UsedX = -1;
  int ShortCutX = -1;
  int RecurseX = -1;
};
IconLayout LayoutIcon(QSize view, int textHeight, QSize picture, QSize mark, const IconMarks& marks);

// The text when it fits the width, else its longest start (cut between UTF-8 characters) that fits
// with "..." after it, or "..." alone. measure gives a text's width, which grows with the text; it is
// called a few times for what the caption can show, however long the text.
std::string ElideCaption(const std::string& text, int width,
                         const std::function<int(const std::string&)>& measure);

// Grid placement of a browse list: a 5-pixel margin, 10 pixels between cells, at least one column.
int GridColumns(int clientWidth, int thumbnailWidth);
QPoint GridCellTopLeft(int index, int clientWidth, int thumbnailWidth, int itemHeight);
// The height the grid's items need: rows of (itemHeight + 10) and the margin.
int GridHeight(int count, int clientWidth, int thumbnailWidth, int itemHeight);

}  // namespace vl::browsers
