#pragma once
// The frame editor's design surface: the frame host widget with the designer's eight grab handles
// drawn over the objects. A press on a handle goes to the designer (resizing) before any object can
// take it; everything else reaches the objects as in the host widget, where the designer's hooks
// select, move and create. The pointer shows what the designer is doing.

#include <functional>

#include "model/widgets/NodeViewWidget.h"

class TksControlsDesigner;
class TVLObject;

namespace vl {

class FrameEditWidget : public NodeViewWidget {
 public:
  // view and designer are not owned and must outlive the widget.
  FrameEditWidget(TNodeViewControl& view, TksControlsDesigner& designer, QWidget* parent = nullptr);
  ~FrameEditWidget() override;

  // A handle's square in the widget's coordinates (empty while the handles are hidden).
  QRect HandleRect(int handle) const;
  // A double click on an object inside the designed tree.
  std::function<void(TVLObject&)> OnObjectDoubleClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The point in the selected control's parent's coordinates.
  Point ToHandleSpace(const QPointF& p) const;
  void FollowCursor(const QPointF& p);

  TksControlsDesigner& designer_;
  bool handlePressed_ = false;
};

}  // namespace vl
