#pragma once
// TViewImageForm: a picture slide's file or a bare picture, in a picture display.

#include <QPointer>
#include <memory>

#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"

namespace vl {
class Bitmap32;
}

class TViewImageForm : public TGenericViewForm {
 public:
  // Shows the node's media file (loaded at once).
  explicit TViewImageForm(TVLNodeData* node);
  // Shows a copy of the picture; no node.
  explicit TViewImageForm(const vl::Bitmap32& picture);
  ~TViewImageForm() override;

  bool CanZoomIn() const override { return hasPicture_; }
  bool CanZoomOut() const override { return hasPicture_; }
  bool CanZoomRect() const override { return true; }
  bool CanAdjust() const override { return hasPicture_; }
  bool HasPicture() const override { return hasPicture_; }

  void Load() override;
  void Attach(QWidget* parent) override;
  void Hide() override;
  void SetBounds(const QRect& rect) override;
  void ZoomIn() override;
  void ZoomOut() override;
  void StartZoomRect() override;
  void ZoomOneToOne() override;
  void SetFitMode(int mode) override;
  void SetQuality(bool on) override;
  void SetTile(bool on) override;
  void SetCenter(bool on) override;
  QWidget* GetDisplayControl() const override;

  TNiceImageDisplay& Display() const { return *display_; }
  const vl::Bitmap32& GetPicture() const;
  void SetPicture(const vl::Bitmap32& picture);
  // A rectangle zoom was asked for and has not happened yet.
  bool ZoomRectPending = false;

 private:
  void MakeDisplay();

  // The display may sit in the main window's panel; it is freed with the view unless its parent
  // went first.
  QPointer<TNiceImageDisplay> display_;
  bool hasPicture_ = false;
};
