#pragma once
// The crop dialog's view: the picture scaled and centred on a checkerboard, the lighter selection,
// the floating lens, and the rubber band with which the selected layer is moved and sized. The corner
// magnifiers and the lens enlarge what the back buffer holds at their places; the corner ones go to
// the dialog's four corner images and leave no trace in the view.

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>

#include "editor/tools/CropModel_VL.h"

class CropCanvas : public QWidget {
 public:
  // Side of each corner image.
  static constexpr int kCornerImageSize = 77;

  CropCanvas(CropModel& model, QWidget* parent = nullptr);

  // The model's picture was replaced (load, crop, undo).
  void PictureChanged();

  double Scale() const { return scale_; }
  void SetScale(double scale);
  // Enlargement of the lens and the corner magnifiers: 10^(position / 50), position 0..50.
  void SetMagnification(int position);
  bool LensVisible() const { return lensVisible_; }
  void SetLensVisible(bool visible);

  // Picture pixels <-> view pixels.
  QPointF ToView(QPointF picturePoint) const;
  QPointF ToPicture(QPointF viewPoint) const;
  QRectF ToView(const CropRectF& rect) const;

  // Called after a drag or click changed the selected layer or its rectangle.
  std::function<void()> OnBandChanged;
  // Called on every paint with the enlarged picture of each corner (0 top-left, 1 top-right,
  // 2 bottom-left, 3 bottom-right).
  std::function<void(int corner, const QImage& image)> OnCornerImage;

  // What the last paint drew.
  const QImage& BackBuffer() const { return buffer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void RenderBuffer();
  // The buffer around the centre of `rect` enlarged by the magnification, `rect`'s size.
  QImage Magnified(const QRect& rect) const;
  CropHandle HandleAt(QPointF viewPoint) const;

  CropModel& model_;
  QImage picture_;
  QImage buffer_;
  double scale_ = 1;
  int magnification_ = 25;
  bool lensVisible_ = false;

  CropHandle dragHandle_ = CropHandle::None;
  QPointF dragStart_;
  CropRectF dragStartRect_;
};
