#pragma once
// The frame editor's design surface: the frame host widget with the designer's eight grab handles
// drawn over the objects. A press on a handle goes to the designer (resizing) before any object can
// take it; everything else reaches the objects as in the host widget, where the designer's hooks
// select, move and create. The pointer shows what the designer is doing. While an object's
// transition plays on it, only the surface takes input (a click or Esc cuts the transition short):
// the editor's menus, its window and an open object dialog wait until it has ended.

#include <chrono>
#include <functional>
#include <memory>

#include "model/widgets/NodeViewWidget.h"

class TksControlsDesigner;
class TVLObject;
class TransitionInputGate;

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
  // The wait between two frames of a transition, once the pending events were handled; it sleeps
  // (at most a short slice) when empty. Tests that drive a virtual clock advance it here.
  std::function<void(std::chrono::microseconds wait)> WaitBetweenFrames;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Idle(std::chrono::microseconds wait) override;
  // The point in the selected control's parent's coordinates.
  Point ToHandleSpace(const QPointF& p) const;
  void FollowCursor(const QPointF& p);

  TksControlsDesigner& designer_;
  std::unique_ptr<TransitionInputGate> gate_;
  bool handlePressed_ = false;
};

}  // namespace vl
