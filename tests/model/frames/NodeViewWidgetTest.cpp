/*
 * Tests the Qt widget that wraps a node view: mouse events sent to it reach the frame object under
 * the pointer, in that object's own coordinates, and painting copies the view's picture into
 * exactly the region asked for.
 */
#include "model/widgets/NodeViewWidget.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>

#include "TestFrame.h"

namespace vl::test {
namespace {

// A release reports no buttons held, while a press reports the left button both as the cause and
// as held.
void SendMouse(QWidget& w, QEvent::Type type, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

TEST(NodeViewWidgetTest, ForwardsPressReleaseAndClickToTheObjectUnderTheMouse) {
  TestFrame frame;
  auto* background = frame.AddPicture(nullptr, 0, 0, 200, 100, 0xFF000000u, 200, 100);
  background->SetIsBackground(true);
  TVLObject* box = frame.Add(0, background, 50, 20, 40, 40);
  TVLObject* button = frame.Add(0, box, 10, 10, 20, 20);
  std::vector<std::string> events;
  button->OnMouseDown = [&](Control&, MouseButton, ShiftState, int x, int y) {
    events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  button->OnMouseUp = [&](Control&, MouseButton, ShiftState, int, int) { events.push_back("up"); };
  button->OnClick = [&](Control&) { events.push_back("click"); };

  TNodeViewControl view;
  NodeViewWidget widget(view);
  widget.resize(200, 100);
  view.SetNode(&frame);
  view.ShowObjects(false, true);
  // The button lies at (60, 30) in the frame, so the press at (65, 35) arrives as 5,5; the release
  // at (66, 36) is still over it, which gives the click.
  SendMouse(widget, QEvent::MouseButtonPress, {65, 35});
  SendMouse(widget, QEvent::MouseButtonRelease, {66, 36});
  EXPECT_EQ(events, (std::vector<std::string>{"down 5,5", "up", "click"}));

  events.clear();
  SendMouse(widget, QEvent::MouseButtonPress, {65, 35});
  SendMouse(widget, QEvent::MouseButtonRelease, {150, 90});  // released elsewhere: no click
  EXPECT_EQ(events, (std::vector<std::string>{"down 5,5", "up"}));

  const QImage shown = widget.grab().toImage();
  EXPECT_EQ(shown.size(), QSize(200, 100));
  view.SetNode(nullptr);
}

// The widget shows the view's picture where it is asked to paint, and only there.
TEST(NodeViewWidgetTest, PaintsTheViewsPictureInThePartAskedFor) {
  TestFrame frame;
  auto* background = frame.AddPicture(nullptr, 0, 0, 200, 100, 0xFF204080u, 200, 100);
  background->SetIsBackground(true);
  frame.AddPicture(background, 30, 20, 50, 40, 0xFFE0C010u, 50, 40);
  TNodeViewControl view;
  NodeViewWidget widget(view);
  widget.resize(200, 100);
  view.SetNode(&frame);
  view.ShowObjects(false, true);
  const Bitmap32 expected = view.Picture();
  ASSERT_EQ(expected.Pixel(40, 30), 0xFFE0C010u);
  ASSERT_EQ(expected.Pixel(150, 80), 0xFF204080u);

  const QRect parts[] = {{0, 0, 200, 100}, {25, 15, 40, 30}, {190, 95, 10, 5}};
  for (const QRect& part : parts) {
    SCOPED_TRACE(part.x());
    QImage shown(200, 100, QImage::Format_RGB32);
    const QRgb untouched = 0xFFFF00FFu;
    shown.fill(untouched);
    // Each part is drawn at its own top-left with only its region, so every pixel outside stays
    // magenta and every pixel inside matches the view's picture at the same place.
    widget.render(&shown, part.topLeft(), QRegion(part), QWidget::DrawChildren);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const QRgb want = part.contains(x, y) ? expected.Pixel(x, y) : untouched;
        ASSERT_EQ(shown.pixel(x, y), want) << x << "," << y;
      }
  }
  view.SetNode(nullptr);
}

}  // namespace
}  // namespace vl::test
