#pragma once
// The one QWidget that shows a frame host control (TNodeViewControl): it paints the control tree,
// forwards mouse presses, releases, moves and clicks to the frame object under the mouse, follows the
// tree's repaint requests and presents running object transitions (a click or Esc cuts one short).

#include <chrono>

#include <QWidget>

#include "model/NodeViewControl_VL.h"

namespace vl {

class NodeViewWidget : public QWidget, private TransitionHost {
 public:
  // view is not owned and must outlive the widget; the widget sizes the view to itself.
  explicit NodeViewWidget(TNodeViewControl& view, QWidget* parent = nullptr);
  ~NodeViewWidget() override;

  TNodeViewControl& View() { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Present(const Bitmap32& canvas, const Rect& changed) override;
  void Idle(std::chrono::microseconds wait) override;

  TNodeViewControl& view_;
  Control* pressed_ = nullptr;  // the control that took the last press (gets release and click)
  SteadyEffectClock clock_;
  const Bitmap32* presented_ = nullptr;  // the canvas being presented, during Present only
  Bitmap32 buffer_;                      // the largest part painted yet
};

}  // namespace vl
