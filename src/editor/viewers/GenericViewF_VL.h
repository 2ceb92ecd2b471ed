#pragma once
// TGenericViewForm: what the previewer shows, one item at a time. The previewer window talks to its
// view only through these operations; the picture view and the frame view fill them in. The base
// answers "cannot" to every capability and does nothing.

#include <QRect>

class QWidget;
class TVLNodeData;
class TViewControllerForm;

class TGenericViewForm {
 public:
  // The fit modes of SetFitMode.
  static constexpr int kFitNone = 0;
  static constexpr int kFitShrink = 1;
  static constexpr int kFitEnlarge = 2;
  static constexpr int kFitBoth = 3;

  explicit TGenericViewForm(TVLNodeData* node) : Node(node) {}
  virtual ~TGenericViewForm() = default;
  TGenericViewForm(const TGenericViewForm&) = delete;
  TGenericViewForm& operator=(const TGenericViewForm&) = delete;

  virtual bool CanZoomIn() const { return false; }
  // Also enables Zoom 1:1.
  virtual bool CanZoomOut() const { return false; }
  virtual bool CanZoomRect() const { return false; }
  // Enables the quality, fit, centre and tile settings.
  virtual bool CanAdjust() const { return false; }
  virtual bool HasPicture() const { return true; }

  // Loads what the node shows (the constructors of the views call it).
  virtual void Load() {}
  // Puts the view's control into parent and shows what it holds.
  virtual void Attach(QWidget* /*parent*/) {}
  virtual void Hide() {}
  virtual void SetBounds(const QRect& /*rect*/) {}
  virtual void ZoomIn() {}
  virtual void ZoomOut() {}
  virtual void StartZoomRect() {}
  virtual void ZoomOneToOne() {}
  virtual void SetFitMode(int /*mode*/) {}
  virtual void SetQuality(bool /*on*/) {}
  virtual void SetTile(bool /*on*/) {}
  virtual void SetCenter(bool /*on*/) {}
  // The widget that shows the item (the one that is docked), or null.
  virtual QWidget* GetDisplayControl() const { return nullptr; }

  // Set by the previewer; not owned.
  TViewControllerForm* Controller = nullptr;
  TVLNodeData* Node;
};
