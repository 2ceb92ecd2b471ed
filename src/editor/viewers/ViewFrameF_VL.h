#pragma once
// TViewFrameForm: a frame node (a complex or template slide) shown with its objects, in a scroll box
// at the frame's size. While shown, the node's objects belong to the view (disabled, hidden until
// shown, object 0 a child of its control), and the view gives them back as it goes: the node must
// outlive the view, so whoever frees the node has the previewer drop the view first.

#include <QPointer>
#include <memory>

#include "editor/viewers/GenericViewF_VL.h"

class QScrollArea;
class TFrameNodeData;
class TNodeViewControl;
namespace vl {
class NodeViewWidget;
}

class TViewFrameForm : public TGenericViewForm {
 public:
  // node must be a frame node.
  explicit TViewFrameForm(TVLNodeData* node);
  ~TViewFrameForm() override;

  void Attach(QWidget* parent) override;
  void Hide() override;
  void SetBounds(const QRect& rect) override;
  QWidget* GetDisplayControl() const override;

  // Shows the objects with their transitions (off while docked, where they would only distract).
  bool WithTransitions = true;
  vl::NodeViewWidget* Widget() const { return widget_; }

 private:
  void Release();

  TFrameNodeData* frame_;
  std::unique_ptr<TNodeViewControl> view_;
  QPointer<QScrollArea> scrollBox_;
  vl::NodeViewWidget* widget_ = nullptr;  // inside the scroll box
};
