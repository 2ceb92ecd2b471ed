#include "editor/browsers/IconGeometry.h"

#include <QPalette>
#include <algorithm>
#include <vector>

#include "platform/kestroGfxUtils.h"
#include "platform/text/LongestFit.h"

namespace vl::browsers {

namespace {
constexpr int kMinThumbnailSide = 16;
constexpr int kMaxThumbnailSide = 1024;
constexpr int kCellGap = 10;
constexpr int kGridMargin = 5;
}  // namespace

QSize ClampedThumbnailSize(int width, int height) {
  const auto inRange = [](int side) { return side >= kMinThumbnailSide && side <= kMaxThumbnailSide; };
  if (inRange(width) && inRange(height)) return {width, height};
  return {160, 120};
}

ThumbnailFit FitThumbnail(QSize picture, QSize full, QSize view) {
  ThumbnailFit fit;
  fit.Size = picture;
  if (picture.width() > view.width() - 4 || picture.height() > view.height() - 4) {
    int w = 0, h = 0;
    FitProportional(w, h, view.width(), view.height(), picture.width(), picture.height());
    fit.Size = QSize(std::max(1, w), std::max(1, h));
  }
  fit.Scaled = fit.Size != full;
  return fit;
}

IconColors IconStyleColors(IconStyle style, bool selected, const QPalette& palette) {
  const QColor face = palette.color(QPalette::Button);
  const QColor windowText = palette.color(QPalette::WindowText);
  switch (style) {
    case IconStyle::Flat:
      return selected ? IconColors{Qt::black, Qt::white, IconEdge::None}
                      : IconColors{Qt::white, Qt::black, IconEdge::Etched};
    case IconStyle::Scratched:
      return {face, windowText, selected ? IconEdge::Sunken : IconEdge::Etched};
    case IconStyle::ThreeD:
      return {face, windowText, selected ? IconEdge::Sunken : IconEdge::Raised};
    case IconStyle::None:
      break;
  }
  return {palette.color(QPalette::Base), palette.color(QPalette::Text), IconEdge::None};
}

IconLayout LayoutIcon(QSize view, int textHeight, QSize picture, QSize mark, const IconMarks& marks) {
  const int W = view.width(), H = view.height();
  const int availW = W - 4, availH = H - textHeight - 4;
  int w = picture.width(), h = picture.height();
  if (w > availW || h > availH) FitProportional(w, h, std::max(0, availW), std::max(0, availH), w, h);

  IconLayout layout;
  layout.Picture = QRect(2 + availW / 2 - w / 2, 2 + availH / 2 - h / 2, w, h);
  layout.MarksTop = H - mark.height() - 2;
  int x = W - 2;
  if (marks.OneToOne) layout.OneToOneX = x -= mark.width();
  if (marks.Used) layout.UsedX = x -= mark.width();
  if (marks.ShortCut) layout.ShortCutX = x -= mark.width();
  if (marks.InSubfolder) layout.RecurseX = 2;
  // The caption stops short of every mark drawn on its line.
  const int left = 2 + (marks.InSubfolder ? mark.width() : 0);
  const int right = std::min(W - 4, x);
  const int top = H - textHeight - 2;
  layout.Caption = QRect(QPoint(left, top), QPoint(right - 1, top + textHeight - 1));
  return layout;
}

std::string ElideCaption(const std::string& text, int width,
                         const std::function<int(const std::string&)>& measure) {
  if (text.empty() || measure(text) <= width) return text;
  // The places the text may be cut: before a byte that does not continue a UTF-8 sequence, so a
  // character is never cut in half. They are found from the start only as far as the search looks.
  std::vector<std::size_t> cuts{0};
  std::size_t scanned = 1;
  const auto reach = [&](std::size_t k) {
    while (cuts.size() <= k && scanned < text.size()) {
      if ((static_cast<unsigned char>(text[scanned]) & 0xC0) != 0x80) cuts.push_back(scanned);
      ++scanned;
    }
    return k < cuts.size();
  };
  const auto fits = [&](std::size_t k) { return measure(text.substr(0, cuts[k]) + "...") <= width; };
  // The longest start that fits with "...", measured a few times over what the caption can show,
  // never once per character of a title that may be very long. The empty start always stands:
  // when nothing fits, "..." is shown.
  const std::size_t fit = LongestFit(reach, fits);
  return text.substr(0, cuts[fit]) + "...";
}

int GridColumns(int clientWidth, int thumbnailWidth) {
  return std::max(1, clientWidth / (thumbnailWidth + kCellGap));
}

QPoint GridCellTopLeft(int index, int clientWidth, int thumbnailWidth, int itemHeight) {
  const int columns = GridColumns(clientWidth, thumbnailWidth);
  return {index % columns * (thumbnailWidth + kCellGap) + kGridMargin,
          index / columns * (itemHeight + kCellGap) + kGridMargin};
}

int GridHeight(int count, int clientWidth, int thumbnailWidth, int itemHeight) {
  if (count <= 0) return 0;
  const int columns = GridColumns(clientWidth, thumbnailWidth);
  const int rows = (count + columns - 1) / columns;
  return rows * (itemHeight + kCellGap) + kGridMargin;
}

}  // namespace vl::browsers
