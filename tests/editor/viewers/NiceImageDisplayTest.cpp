// The display widget offscreen: only the visible part renders, scrolling re-renders when the bar is
// let go, the rubber band zooms into the picture point under it, an empty picture shows its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

#include "editor/viewers/NiceImageDisplay_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"

namespace {

constexpr vl::Color32 kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// Four quadrants of one colour each.
vl::Bitmap32 Quadrants(int w, int h) {
  vl::Bitmap32 b(w, h);
  b.FillRect({0, 0, w / 2, h / 2}, kRed);
  b.FillRect({w / 2, 0, w, h / 2}, kGreen);
  b.FillRect({0, h / 2, w / 2, h}, kBlue);
  b.FillRect({w / 2, h / 2, w, h}, kWhite);
  return b;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPoint at) {
  SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
void Move(QWidget* w, QPoint at) {
  SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
void Release(QWidget* w, QPoint at) {
  SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QRgb ViewCentrePixel(TNiceImageDisplay& d) {
  QWidget* viewport = d.ScrollBox()->viewport();
  const QImage shot = viewport->grab().toImage();
  return shot.pixel(shot.width() / 2, shot.height() / 2);
}

int BarExtent(const QWidget& w) {
  return w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w);
}

TEST(NiceImageDisplay, LargePictureAtTwiceItsSizeRendersOnlyTheVisiblePart) {
  TNiceImageDisplay d;
  d.resize(400, 300);
  d.SetPicture(Quadrants(6000, 4000), true);
  d.SetZoom(2.0);
  d.CentreOn(4500, 1000);
  d.Activate();

  const QWidget* viewport = d.ScrollBox()->viewport();
  const auto& layout = d.Layout();
  EXPECT_EQ(d.PaintBox()->size(), QSize(12000, 8000));
  ASSERT_FALSE(d.Rendered().isNull());
  EXPECT_LE(d.Rendered().width(), viewport->width() + 4);
  EXPECT_LE(d.Rendered().height(), viewport->height() + 4);
  EXPECT_GE(d.Rendered().width(), viewport->width());
  EXPECT_EQ(d.ScrollBox()->horizontalScrollBar()->value(), layout.ScrollX);
  EXPECT_EQ(QColor(ViewCentrePixel(d)), QColor(Qt::green));

  // Moving the view to the lower left quadrant renders that part instead.
  d.CentreOn(1500, 3000);
  EXPECT_LE(d.Rendered().width(), viewport->width() + 4);
  EXPECT_EQ(QColor(ViewCentrePixel(d)), QColor(Qt::blue));
}

// A dialog lays its display out before the dialog shows; the view must still open at the centre.
TEST(NiceImageDisplay, LaidOutBeforeItsWindowShowsKeepsTheScrollPosition) {
  QWidget window;
  window.resize(400, 300);
  auto* d = new TNiceImageDisplay(&window);
  d->resize(400, 300);
  d->SetPicture(Quadrants(3000, 2000), true);
  d->Activate();
  ASSERT_FALSE(d->isVisible());
  ASSERT_GT(d->Layout().ScrollX, 0);
  EXPECT_EQ(d->ScrollBox()->horizontalScrollBar()->value(), d->Layout().ScrollX);
  EXPECT_EQ(d->ScrollBox()->verticalScrollBar()->value(), d->Layout().ScrollY);
  window.show();
  EXPECT_EQ(d->ScrollBox()->horizontalScrollBar()->value(), d->Layout().ScrollX);
  EXPECT_NEAR(d->CentreX(), 1500, 1);
}

TEST(NiceImageDisplay, ScrollingRendersAgainOnlyWhenTheThumbIsLetGo) {
  TNiceImageDisplay d;
  d.resize(400, 300);
  // Only the width scrolls; the view's middle row lies in the lower half.
  d.SetPicture(Quadrants(2000, 200), true);
  d.Activate();
  QScrollBar* bar = d.ScrollBox()->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_TRUE(d.Layout().FitsVertically);
  const vl::Rect before = d.Layout().Source;

  bar->setSliderDown(true);
  bar->setValue(0);
  EXPECT_EQ(d.Layout().Source, before);

  bar->setSliderDown(false);
  EXPECT_EQ(d.Layout().Source.Left, 0);
  EXPECT_NEAR(d.CentreX(), d.ScrollBox()->viewport()->width() / 2.0, 1.0);
  EXPECT_EQ(QColor(ViewCentrePixel(d)), QColor(Qt::blue));

  // A step of the bar (no thumb held) re-renders at once.
  bar->setValue(bar->maximum());
  EXPECT_EQ(d.Layout().Source.Right, 2000);
  EXPECT_EQ(QColor(ViewCentrePixel(d)), QColor(Qt::white));
}

// A picture centred with an offset: the band's middle, less that offset, divided by the zoom, is the
// picture point that the zoom centres on.
TEST(NiceImageDisplay, RubberBandZoomsOntoThePicturePointUnderTheBand) {
  TNiceImageDisplay d;
  d.resize(400, 300);
  d.SetPicture(Quadrants(400, 200), true);
  d.SetZoom(0.5);
  d.Activate();
  ASSERT_EQ(d.Layout().Dest, (vl::Rect{100, 100, 300, 200}));
  int zooms = 0, empties = 0;
  d.OnRubberBandZoom = [&](TNiceImageDisplay&) { ++zooms; };
  d.OnRubberBandEmpty = [&](TNiceImageDisplay&) { ++empties; };
  d.BeginRubberBand();

  QWidget* box = d.PaintBox();
  Press(box, QPoint(150, 150));
  Release(box, QPoint(150, 190));
  EXPECT_EQ(empties, 1);
  EXPECT_DOUBLE_EQ(d.Zoom(), 0.5);

  Press(box, QPoint(190, 160));
  Move(box, QPoint(170, 150));
  Release(box, QPoint(150, 120));
  EXPECT_EQ(zooms, 1);
  EXPECT_DOUBLE_EQ(d.CentreX(), 140.0);
  EXPECT_DOUBLE_EQ(d.CentreY(), 80.0);
  const int bar = BarExtent(d);
  EXPECT_DOUBLE_EQ(d.Zoom(), std::min((400.0 - bar) / 40, (300.0 - bar) / 40) * 0.5);
}

TEST(NiceImageDisplay, EmptyPictureShowsItsText) {
  TNiceImageDisplay d;
  d.resize(200, 200);
  d.SetPicture(vl::Bitmap32(), true);
  d.Activate();
  EXPECT_EQ(d.Picture(), *TGfxMachine::TextPicture(TNiceImageDisplay::kEmptyPictureText));
  EXPECT_FALSE(d.Rendered().isNull());
}

TEST(NiceImageDisplay, ShrinkToFitFollowsTheSize) {
  TNiceImageDisplay d;
  d.resize(400, 300);
  d.SetPicture(Quadrants(800, 600), true);
  d.SetShrinkToFit(true);
  d.Activate();
  EXPECT_DOUBLE_EQ(d.Zoom(), 0.5);
  d.resize(200, 300);
  EXPECT_DOUBLE_EQ(d.Zoom(), 0.25);
  EXPECT_EQ(d.Rendered().size(), QSize(200, 150));
}

// A fit mode turned off leaves the picture at its fitted size, and a zoom step goes from there.
TEST(NiceImageDisplay, TurningAFitModeOffKeepsTheFittedSizeForTheNextZoomStep) {
  struct Case {
    const char* Name;
    int Width, Height;
    void (TNiceImageDisplay::*SetFit)(bool);
  };
  const Case cases[] = {{"shrink", 800, 600, &TNiceImageDisplay::SetShrinkToFit},
                        {"enlarge", 100, 75, &TNiceImageDisplay::SetEnlargeToFit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TNiceImageDisplay d;
    d.resize(400, 300);
    d.SetPicture(Quadrants(c.Width, c.Height), true);
    (d.*c.SetFit)(true);
    d.Activate();
    ASSERT_EQ(d.Rendered().size(), QSize(400, 300));
    (d.*c.SetFit)(false);
    EXPECT_EQ(d.Rendered().size(), QSize(400, 300));
    d.ZoomOut();
    EXPECT_EQ(d.Rendered().size(), QSize(360, 270));
  }
}

}  // namespace
