/*
 * Draws the program's small tool pictures with QPainter, from a table keyed by name. Each drawing
 * works on a 24-by-24 unit grid. DrawToolPicture scales the painter by size/24, so one drawing
 * serves any pixel size, and ToolPictureNames lists the table's keys. Shared helpers draw the
 * repeated parts (a sheet, a folder, a landscape, a lens) and set the pen themselves. They leave
 * their last brush on the painter, however, so each drawing sets the brush it needs before it
 * fills anything.
 */
#include "ToolPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

const QColor kInk(50, 50, 56);
const QColor kPaper(250, 250, 246);
const QColor kFolder(232, 184, 74);
const QColor kGo(46, 150, 64);
const QColor kSky(86, 140, 214);
const QColor kHill(70, 150, 80);
const QColor kAccent(214, 92, 52);

// Round caps and joins keep line ends and corners soft at small sizes. The width is in grid units,
// so a width of 1.5 becomes 3 pixels at size 48.
void Pen(QPainter& p, const QColor& color, double width = 1.5) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A sheet of paper with a folded corner, within x 5..19.
void Sheet(QPainter& p) {
  // The top-right corner is cut from (14, 2.5) to (19, 7.5). The polyline drawn after the fill
  // then marks the fold along two edges of that cut.
  QPainterPath sheet;
  sheet.moveTo(5, 2.5);
  sheet.lineTo(14, 2.5);
  sheet.lineTo(19, 7.5);
  sheet.lineTo(19, 21.5);
  sheet.lineTo(5, 21.5);
  sheet.closeSubpath();
  Pen(p, kInk);
  p.setBrush(kPaper);
  p.drawPath(sheet);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{14, 2.5}, {14, 7.5}, {19, 7.5}}));
}

void Folder(QPainter& p, const QRectF& r) {
  QPainterPath folder;
  // The tab runs along the top, two units down, to 40% of the width, then slopes two more units to
  // 50%. For the 19-wide folder at x 2.5, that is x 10.1 and then x 12.
  folder.moveTo(r.left(), r.top() + 2);
  folder.lineTo(r.left() + r.width() * 0.4, r.top() + 2);
  folder.lineTo(r.left() + r.width() * 0.5, r.top() + 4);
  folder.lineTo(r.right(), r.top() + 4);
  folder.lineTo(r.right(), r.bottom());
  folder.lineTo(r.left(), r.bottom());
  folder.closeSubpath();
  Pen(p, kInk);
  p.setBrush(kFolder);
  p.drawPath(folder);
}

void PlayTriangle(QPainter& p, QPointF centre, double size) {
  Pen(p, kGo.darker(140), 1);
  p.setBrush(kGo);
  // The tip lies 0.6 of `size` to the right of the centre and the base 0.45 to the left. With size
  // 16 at (11, 12), the corners are (3.8, 3.2), (20.6, 12) and (3.8, 20.8).
  p.drawPolygon(QPolygonF({centre + QPointF(-size * 0.45, -size * 0.55), centre + QPointF(size * 0.6, 0),
                           centre + QPointF(-size * 0.45, size * 0.55)}));
}

// A small landscape picture in the rectangle.
void Picture(QPainter& p, const QRectF& r) {
  Pen(p, kInk);
  p.setBrush(kSky);
  p.drawRect(r);
  QPainterPath hill;
  hill.moveTo(r.left(), r.bottom());
  // The hill is a quadratic curve from the bottom-left corner, pulled up towards a point 20% below
  // the top at the centre, and ending 30% of the height above the bottom-right corner.
  hill.quadTo(r.center().x(), r.top() + r.height() * 0.2, r.right(), r.bottom() - r.height() * 0.3);
  hill.lineTo(r.bottomRight());
  hill.closeSubpath();
  // The hill is filled without a pen, and the frame is stroked again afterwards so that the hill's
  // fill does not cover the outline.
  p.setPen(Qt::NoPen);
  p.setBrush(kHill);
  p.drawPath(hill);
  Pen(p, kInk);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

// A magnifying glass whose lens is centred at c; the mark inside is drawn by the caller.
void Lens(QPainter& p, QPointF c, double radius) {
  Pen(p, kInk, 2.5);
  // The handle starts 0.7√2 ≈ 0.99 of the radius from the centre, just inside the rim, so the lens
  // drawn over it hides that end. With radius 7 at (10, 10), the handle runs from (14.9, 14.9) to
  // (23.3, 23.3).
  p.drawLine(c + QPointF(radius * 0.7, radius * 0.7), c + QPointF(radius * 1.9, radius * 1.9));
  Pen(p, kInk);
  p.setBrush(QColor(225, 238, 250));
  p.drawEllipse(c, radius, radius);
  // The brush is cleared so that the caller's marks inside the lens stay unfilled.
  p.setBrush(Qt::NoBrush);
}

// Three sliders with their knobs.
void Sliders(QPainter& p) {
  const double knobs[] = {8, 15, 11};
  for (int i = 0; i < 3; ++i) {
    // The tracks lie at y 6, 12 and 18 and run across x 3 to 21. Each knob is a filled circle of
    // radius 2.5 at its x in `knobs`.
    const double y = 6 + i * 6;
    Pen(p, kInk);
    p.drawLine(QPointF(3, y), QPointF(21, y));
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(knobs[i], y), 2.5, 2.5);
  }
}

// Four arrows pointing out of (outwards) or into the centre.
void FitArrows(QPainter& p, bool outwards) {
  Pen(p, kInk);
  p.setBrush(kPaper);
  p.drawRect(QRectF(2.5, 2.5, 19, 19));
  Pen(p, kSky.darker(130), 2);
  const QPointF centre(12, 12);
  for (QPointF corner : {QPointF(5, 5), QPointF(19, 5), QPointF(19, 19), QPointF(5, 19)}) {
    // The inner end sits a quarter of the way from the centre to the corner: for (5, 5) that is
    // (10.25, 10.25). `outwards` only swaps which end gets the head.
    const QPointF from = outwards ? centre + (corner - centre) * 0.25 : corner;
    const QPointF to = outwards ? corner : centre + (corner - centre) * 0.25;
    p.drawLine(from, to);
    // The unit direction d and its normal n place the head's two barbs 3 units back from the tip
    // and 2.5 units to each side. The line never has zero length, since every corner is 5.25 units
    // along each axis from its inner end.
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    p.drawPolyline(QPolygonF({to - d * 3 + n * 2.5, to, to - d * 3 - n * 2.5}));
  }
}

using Drawing = std::function<void(QPainter&)>;

const std::map<std::string, Drawing>& Drawings() {
  // The table is built once, on first use. std::map keeps the names sorted, and that is the order
  // ToolPictureNames reports.
  static const std::map<std::string, Drawing> drawings = {
      {"document-new",
       [](QPainter& p) {
         Sheet(p);
         Pen(p, kGo, 2.5);
         p.drawLine(QPointF(12, 11), QPointF(12, 19));
         p.drawLine(QPointF(8, 15), QPointF(16, 15));
       }},
      {"document-open",
       [](QPainter& p) {
         Folder(p, QRectF(2.5, 4.5, 19, 15));
         Pen(p, kInk);
         p.setBrush(kFolder.lighter(125));
         // The open flap is a lighter parallelogram that slants forward over the folder's lower
         // part and reaches x 23 at its top right.
         p.drawPolygon(QPolygonF({{5.5, 11}, {23, 11}, {19.5, 19.5}, {2.5, 19.5}}));
       }},
      {"document-save",
       [](QPainter& p) {
         Pen(p, kInk);
         p.setBrush(QColor(70, 110, 190));
         p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
         p.setBrush(kPaper);
         p.drawRect(QRectF(7, 3.5, 10, 6.5));
         p.setBrush(QColor(200, 205, 215));
         p.drawRect(QRectF(7, 14, 10, 6.5));
       }},
      {"folder-subfolders",
       [](QPainter& p) {
         Folder(p, QRectF(1.5, 2.5, 15, 11));
         Folder(p, QRectF(7.5, 10.5, 15, 11));
       }},
      {"view-presentation",
       [](QPainter& p) {
         Folder(p, QRectF(2.5, 3.5, 19, 16));
         PlayTriangle(p, QPointF(12, 13), 8);
       }},
      {"document-properties",
       [](QPainter& p) {
         Sheet(p);
         Pen(p, kInk, 1.2);
         for (double y : {11.0, 14.0, 17.0}) p.drawLine(QPointF(8, y), QPointF(16, y));
         p.setBrush(kAccent);
         p.drawEllipse(QPointF(10, 11), 1.6, 1.6);
         p.drawEllipse(QPointF(14, 14), 1.6, 1.6);
         p.drawEllipse(QPointF(11, 17), 1.6, 1.6);
       }},
      {"media-playback-start", [](QPainter& p) { PlayTriangle(p, QPointF(11, 12), 16); }},
      {"document-export",
       [](QPainter& p) {
         Sheet(p);
         Pen(p, kAccent, 2.2);
         p.drawLine(QPointF(8, 15), QPointF(21, 15));
         p.drawPolyline(QPolygonF({{17.5, 11.5}, {21, 15}, {17.5, 18.5}}));
       }},
      {"view-preview",
       [](QPainter& p) {
         Picture(p, QRectF(2.5, 3.5, 19, 15));
         Pen(p, kInk, 1);
         p.setBrush(kPaper);
         // An eye shape with a dark pupil, overlapping the bottom edge of the picture, which ends
         // at y 18.5.
         p.drawEllipse(QPointF(12, 19.5), 5.5, 3);
         p.setBrush(kInk);
         p.drawEllipse(QPointF(12, 19.5), 1.5, 1.5);
       }},
      {"document-edit",
       [](QPainter& p) {
         Picture(p, QRectF(2.5, 5.5, 15, 12));
         // The pencil is drawn in its own frame, moved to (16, 12) and turned 45 degrees. Save and
         // restore keep that transform from affecting anything drawn after it.
         p.save();
         p.translate(16, 12);
         p.rotate(45);
         Pen(p, kInk, 1);
         p.setBrush(QColor(240, 196, 60));
         p.drawRect(QRectF(-2, -11, 4, 14));
         p.setBrush(kInk);
         // The tip triangle sits below the body, which runs from y -11 to 3 in the turned frame.
         p.drawPolygon(QPolygonF({{-2, 3}, {2, 3}, {0, 7}}));
         p.restore();
       }},
      {"configure", Sliders},
      {"zoom-in",
       [](QPainter& p) {
         Lens(p, QPointF(10, 10), 7);
         Pen(p, kInk, 2);
         p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
         p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
       }},
      {"zoom-out",
       [](QPainter& p) {
         Lens(p, QPointF(10, 10), 7);
         Pen(p, kInk, 2);
         p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
       }},
      {"zoom-select",
       [](QPainter& p) {
         // A dashed frame, with a smaller lens overlapping its lower right.
         p.setPen(QPen(kInk, 1.2, Qt::DashLine));
         p.drawRect(QRectF(2.5, 2.5, 14, 11));
         Lens(p, QPointF(13, 14), 5);
       }},
      {"zoom-original",
       [](QPainter& p) {
         Lens(p, QPointF(10, 10), 7.5);
         Pen(p, kInk, 1.5);
         // Two strokes shaped like the digit one, each with a short flag at the top, with two dots
         // between them.
         p.drawLine(QPointF(6.5, 8), QPointF(7.5, 7));
         p.drawLine(QPointF(7.5, 7), QPointF(7.5, 13.5));
         p.drawLine(QPointF(12.5, 8), QPointF(13.5, 7));
         p.drawLine(QPointF(13.5, 7), QPointF(13.5, 13.5));
         p.setBrush(kInk);
         p.drawEllipse(QPointF(10.5, 8.5), 0.6, 0.6);
         p.drawEllipse(QPointF(10.5, 12), 0.6, 0.6);
       }},
      {"image-sharpen",
       [](QPainter& p) {
         Picture(p, QRectF(2.5, 6.5, 15, 15));
         QPainterPath star;
         const QPointF c(17, 7);
         // Eight points alternate between radius 6.5 and 2, one every 45 degrees. Since x = r·sin
         // a and y = −r·cos a, the angle is measured clockwise from straight up, so the first
         // point is (17, 0.5) and the third is (23.5, 7).
         for (int i = 0; i < 8; ++i) {
           const double r = i % 2 == 0 ? 6.5 : 2;
           const double a = i * 3.14159265358979 / 4;
           const QPointF point = c + QPointF(r * std::sin(a), -r * std::cos(a));
           if (i == 0)
             star.moveTo(point);
           else
             star.lineTo(point);
         }
         star.closeSubpath();
         Pen(p, QColor(150, 110, 10), 1);
         p.setBrush(QColor(255, 214, 60));
         p.drawPath(star);
       }},
      {"zoom-fit-best", [](QPainter& p) { FitArrows(p, true); }},
      {"zoom-fit-shrink", [](QPainter& p) { FitArrows(p, false); }},
  };
  return drawings;
}

}  // namespace

const std::vector<std::string>& ToolPictureNames() {
  // Filled once from the table in its sorted key order, so callers get the same list every time.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, drawing] : Drawings()) all.push_back(name);
    return all;
  }();
  return names;
}

QImage DrawToolPicture(const std::string& name, int size) {
  const auto it = Drawings().find(name);
  // An unknown name throws std::invalid_argument instead of returning an empty picture.
  if (it == Drawings().end()) throw std::invalid_argument("no tool picture " + name);
  QImage image(size, size, QImage::Format_ARGB32);
  // The image is filled with transparent because a new QImage's pixels are not initialised;
  // whatever the drawing leaves untouched stays see-through.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Maps the 24-unit grid onto the image. With size 48 the scale is 2, so the grid's centre (12,
  // 12) lands on pixel (24, 24).
  p.scale(size / 24.0, size / 24.0);
  it->second(p);
  return image;
}
