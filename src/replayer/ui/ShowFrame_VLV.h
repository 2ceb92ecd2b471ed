#pragma once
// The frame displayer: puts the current frame of the show on the screen. A full-screen scroll box on
// the main window holds the frame view (the model's host control, shown by its widget); each frame's
// objects are attached to the view, the frame is centred (or starts at the top left corner and
// scrolls when it is larger than the screen), the background's transition is prepared and every
// object shown with its own. Clicks on the slide go forward, mouse moves go to the controller.
//
// The background's transition is the object's own when the frame is the first or has the size of the
// frame before it; a frame of another size changes the whole screen at once, from the screen as it was.

#include <QCursor>
#include <QMenu>
#include <QPoint>
#include <QWidget>
#include <memory>

#include "model/NodeViewControl_VL.h"
#include "model/widgets/NodeViewWidget.h"
#include "pool/Geometry.h"
#include "replayer/ui/ShowController.h"
#include "replayer/ui/TranspScrollbox_VLV.h"

class TFrameNodeData;
class TVLImageObject;

class TFrameDisplayer {
 public:
  // form: the main window, parent of the box; view: the window as the controller sees it (the screen
  // cursor); popup: the show's popup menu (not owned); screen: the screen's size, the box's bounds.
  TFrameDisplayer(QWidget& form, TShowController& controller, TShowView& view, QMenu* popup,
                  vl::Point screen);
  ~TFrameDisplayer();
  TFrameDisplayer(const TFrameDisplayer&) = delete;
  TFrameDisplayer& operator=(const TFrameDisplayer&) = delete;

  // Shows the frame (its objects rendered by its preparation) with its transitions and returns when
  // they are done. TransitionRunning() holds meanwhile and is cleared on every way out.
  void Show(TFrameNodeData& node);
  // The frame is stopped: no popup menu over it until the next one shows.
  void Hide();
  // Scrolls the frame by dy pixels (the vertical scroll position, kept in its range).
  void ScrollBy(int dy);
  // The page step of Page Up and Page Down: the box's height less 50.
  int PageScrollStep() const;

  // Where a frame of width x height goes on a screen: centred on each axis where it fits, else at 0.
  // A side that does not fit takes a scroll bar's thickness from the other side, checked twice in
  // the same order since one bar can make the other needed.
  static vl::Rect PlaceView(vl::Point screen, int width, int height, int scrollBarThickness);
  // The pointer over a slide: an arrow pointing right.
  static QCursor ForwardCursor();

  vl::NodeViewWidget& ViewWidget() const { return *viewWidget_; }
  // The part of the view inside the box's viewport (view coordinates): a frame larger than the
  // screen shows only this much, and its transitions run over this much alone.
  vl::Rect VisibleViewPart() const;
  // The mouse position recorded last (screen coordinates).
  QPoint LastMouse() const { return lastMouse_; }

  bool ShownOnce = false;
  std::unique_ptr<TTranspScrollBox> ScrollBox;
  TVLImageObject* PreviousBackground = nullptr;
  std::unique_ptr<TNodeViewControl> View;

 private:
  class Surround;
  class InputFilter;
  friend class InputFilter;

  void Place(TFrameNodeData& node);
  void WireInput();
  void SetForwardCursors();
  void RecordMousePosition();
  // The handlers of the wired widgets; exceptions end the show through the fatal-error handler.
  void MouseMoved(QWidget* widget, QPoint local, QPoint global);
  void Clicked();

  QWidget& form_;
  TShowController& controller_;
  TShowView& view_;
  QMenu* popup_;
  vl::Point screen_;
  vl::NodeViewWidget* viewWidget_ = nullptr;  // owned by ScrollBox's page
  std::unique_ptr<Surround> surround_;
  std::unique_ptr<InputFilter> filter_;
  QPoint lastMouse_{-1, -1};
  bool forwardCursors_ = false;
  bool handShown_ = false;
};
