#pragma once
// The picture display: one picture in a scroll area with a zoom, fit modes, centring, a choice of
// resampling quality and a rubber-band zoom. It never resamples the whole picture: each layout takes
// the part that is visible, resamples that part to its screen size and paints it where the scroll
// area shows it, so large pictures zoom and scroll without a full-size copy. A scroll re-renders
// once, when the bar is let go.
//
// The paint box is as large as the zoomed picture on an axis that scrolls, so the bars reflect the
// whole picture. Layout and painting happen only once the display is activated.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editor/viewers/DisplayLayout_VL.h"
#include "platform/Bitmap32.h"

class QMouseEvent;
class QScrollArea;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;

class TNiceImageDisplay : public QWidget {
 public:
  // Shown instead of a picture without pixels.
  static constexpr const char* kEmptyPictureText =
      "Error: the image is empty - width is 0 and/or height is 0";

  explicit TNiceImageDisplay(QWidget* parent = nullptr);
  ~TNiceImageDisplay() override;

  // A copy of the bitmap becomes the picture, centred when centreIt, else showing its top-left corner.
  // The new picture is laid out at the next activation, resize or setting change.
  void SetPicture(const vl::Bitmap32& bitmap, bool centreIt);
  void SetPictureFromImage(const QImage& image, bool centreIt);
  // The shown picture (the untiled one while tiling); empty before the first SetPicture.
  const vl::Bitmap32& Picture() const;
  bool HasPicture() const { return hasPicture_; }

  // Shows the display and lays the picture out; from now on it follows resizes and settings.
  void Activate();
  bool Active() const { return active_; }

  void SetShrinkToFit(bool value);
  void SetEnlargeToFit(bool value);
  void SetProportional(bool value);
  // Lanczos resampling, else nearest neighbour.
  void SetQuality(bool highQuality);
  void SetCenter(bool value);
  // Fills the visible area with copies of the picture, at zoom 1 (meant for the previewer).
  void SetTile(bool value);
  bool ShrinkToFit() const { return shrinkToFit_; }
  bool EnlargeToFit() const { return enlargeToFit_; }
  bool Proportional() const { return proportional_; }
  bool HighQuality() const { return highQuality_; }
  bool Center() const { return center_; }
  bool Tile() const { return tile_; }

  void ZoomIn();
  void ZoomOut();
  void ZoomOneToOne();
  void SetZoom(double zoom);
  double Zoom() const { return zoom_; }
  double CentreX() const { return centreX_; }
  double CentreY() const { return centreY_; }
  // Shows the picture point (x, y) at the centre of the visible area, as far as the picture allows.
  void CentreOn(double x, double y);

  // Mouse drags on the picture select a rectangle to zoom into; the owner clears the mode.
  void BeginRubberBand();
  void SetRubberBandMode(bool value);
  bool RubberBandMode() const { return rubberBandMode_; }

  // Lays the picture out again (when withLayout) and renders its visible part.
  void Redraw(bool withLayout);

  const vl::viewers::DisplayLayout& Layout() const { return layout_; }
  // The resampled visible part, as painted; null before the first layout.
  const QImage& Rendered() const { return rendered_; }
  // The widget that paints the picture (the scroll area's content).
  QWidget* PaintBox() const { return paintBox_; }
  QScrollArea* ScrollBox() const { return scrollBox_; }

  std::function<void(TNiceImageDisplay&)> OnRubberBandEmpty;
  std::function<void(TNiceImageDisplay&)> OnRubberBandZoom;
  std::function<void(TNiceImageDisplay&)> OnClick;
  std::function<void(TNiceImageDisplay&)> OnDblClick;
  std::function<void(TNiceImageDisplay&, QMouseEvent&)> OnMouseDown;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class PaintBoxWidget;
  friend class PaintBoxWidget;

  void ApplySetting(bool& field, bool value);
  void ApplyFitMode(bool& field, bool value);
  void BuildTiled();
  void Render();
  void ScrollEnded(Qt::Orientation orientation);
  void PaintPicture(QPaintEvent* event);
  void MousePress(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseRelease(QMouseEvent* event);
  void DoubleClick();
  QRect BandRect() const;

  QScrollArea* scrollBox_;
  QWidget* paintBox_;
  vl::Bitmap32 picture_;
  vl::Bitmap32 untiled_;
  bool hasPicture_ = false;
  QImage rendered_;
  vl::viewers::DisplayLayout layout_;

  // The zoom shown, after the fit modes; and the zoom asked for (1:1, the zoom commands, a rubber
  // band), from which every layout fits anew, so that a fit to a passing size is not kept. A fit mode
  // turned off leaves the zoom it fitted to as the one asked for.
  double zoom_ = 1.0;
  double askedZoom_ = 1.0;
  double centreX_ = 0;
  double centreY_ = 0;
  bool active_ = false;
  bool shrinkToFit_ = false;
  bool enlargeToFit_ = false;
  bool proportional_ = true;
  bool highQuality_ = false;
  bool center_ = true;
  bool tile_ = false;
  bool rubberBandMode_ = false;
  bool dragging_ = false;
  // A left press outside rubber-band mode whose release is a click (not after a double click).
  bool clickPending_ = false;
  bool laying_ = false;
  // The size changed while hidden: the next show lays the picture out.
  bool layoutPending_ = false;
  QPoint bandStart_;
  QPoint bandEnd_;
  Qt::CursorShape savedCursor_ = Qt::ArrowCursor;
};
