// "Show real graphics in Complex Slide thumbnails." holds from the moment Preferences is accepted:
// the next complex slide's thumbnail shows its picture with the box checked, and no picture without,
// with nothing else changed in the dialog.
#include <QCheckBox>
#include <QImage>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "model/NodeData_Prj.h"

namespace {

using RealGraphicsPreferenceTest = MainWindowTest;

// How many pixels of the picture have the colour.
int PixelsOf(const QImage& image, QRgb colour) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) count += (rgb.pixel(x, y) | 0xFF000000u) == colour;
  return count;
}

TEST_F(RealGraphicsPreferenceTest, TheNextComplexSlideFollowsTheBoxOnceOkIsPressed) {
  TPrjListView& strip = StripOfAllFiles();
  TPrjView& view = *Form().ProjectView();
  const bool startedOn = session->Options().RealGfxInThumbnailsCheckBox->isChecked();
  // Each picture slide in turn becomes a complex slide after the box was turned over.
  bool on = startedOn;
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    SCOPED_TRACE(name);
    on = !on;
    AcceptPreferences([](TOptionsForm& options) { options.RealGfxInThumbnailsCheckBox->click(); });
    ASSERT_EQ(session->Options().RealGfxInThumbnailsCheckBox->isChecked(), on);
    Click(ItemOf(strip, name));
    const int index = strip.CurrentIndex();
    Act(TCommandId::TransformToComplex)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] {
      return view.View(index).NodeData()->GetKind() == TVLNodeData::KindFrame && !view.IdleWorkActive();
    }));
    // The slide's thumbnail as the strip shows it.
    const auto picture = [&] { return PixelsOf(view.View(index).grab().toImage(), PictureColour(name)); };
    if (on)
      EXPECT_TRUE(vl::test::ServeUntil([&] { return picture() > 20; }, 5)) << picture();
    else
      EXPECT_EQ(picture(), 0);
  }
}

}  // namespace
