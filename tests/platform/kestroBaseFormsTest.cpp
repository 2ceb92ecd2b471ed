/*
 * Checks the base form widgets: the edit popup's button panel geometry and its OK handling, the
 * view form moving into a tab page or staying a window, and painting of the flex and visual group
 * boxes. Each test builds its widgets on the stack, so they are torn down when the test ends. The
 * group box tests compare grabbed pixels, so they depend on the widget's font and palette rather
 * than on fixed colours.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/widgets/kestroEditPopup.h"
#include "platform/widgets/kestroFlexGroupBox.h"
#include "platform/widgets/kestroViewF.h"
#include "platform/widgets/kestroVisualGroup.h"

namespace {

// The align panel is 168 wide and its right edge lands on width − 1, so it sits flush with the
// popup's right side. OK ends at 8 + 75 = 83 and Cancel starts at 88, which leaves a 5-pixel gap
// between them.
TEST(EditPopup, ButtonPanelLayout) {
  TksEditPopup popup;
  popup.show();
  EXPECT_EQ(popup.size(), QSize(536, 348));
  EXPECT_EQ(popup.ButtonsPanel->height(), 38);
  EXPECT_EQ(popup.ButtonAlignPanel->width(), 168);
  EXPECT_EQ(popup.ButtonAlignPanel->geometry().right(), popup.width() - 1);
  EXPECT_EQ(popup.OKButton->geometry(), QRect(8, 8, 75, 25));
  EXPECT_EQ(popup.CancelButton->geometry(), QRect(88, 8, 75, 25));
  EXPECT_TRUE(popup.OKButton->isDefault());
  EXPECT_FALSE(popup.HelpButton->isVisible());
  EXPECT_EQ(popup.HelpButton->text(), "&Help");
}

// While the combo's list is open, the first OK click only closes the list and keeps the
// highlighted row 2. The second click then accepts the popup.
TEST(EditPopup, OkClosesUnlessAListIsOpen) {
  TksEditPopup popup;
  auto* combo = new QComboBox(popup.EditPanel);
  combo->addItems({"one", "two", "three"});
  popup.show();
  combo->setFocus();
  combo->showPopup();
  // Some platforms never show a combo list, and then there is no open list whose click could be
  // swallowed.
  if (!combo->view()->isVisible()) GTEST_SKIP() << "the platform shows no combo lists";
  combo->view()->setCurrentIndex(combo->model()->index(2, 0));
  popup.OKButton->click();
  // QDialog::result() starts at Rejected, so this shows that the click accepted nothing.
  EXPECT_EQ(popup.result(), QDialog::Rejected);  // still open, nothing accepted
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_FALSE(combo->view()->isVisible());
  popup.OKButton->click();
  EXPECT_EQ(popup.result(), QDialog::Accepted);
}

TEST(ViewForm, EmbedsIntoANewPage) {
  QTabWidget pages;
  // After Embed the view is a child of its tab page, so the tab widget's destruction takes it
  // along.
  auto* view = new TksViewForm(nullptr, &pages);
  view->setWindowTitle("Preview");
  view->Embed();
  ASSERT_EQ(pages.count(), 1);
  EXPECT_EQ(pages.tabText(0), "Preview");
  EXPECT_EQ(view->parentWidget(), view->TabSheet());
  EXPECT_FALSE(view->isWindow());
  EXPECT_TRUE(view->Embedded());
}

// Without a tab widget, Embed leaves the form a top-level window, and closing it sets Closed.
TEST(ViewForm, StandAloneMarksClosed) {
  TksViewForm view;
  view.Embed();
  EXPECT_TRUE(view.isWindow());
  view.show();
  view.close();
  EXPECT_TRUE(view.Closed);
}

TEST(GroupBoxes, PaintWithAndWithoutCaption) {
  // Painting must work for both kinds, with or without a caption and border.
  for (bool border : {false, true}) {
    for (const char* caption : {"", "Caption"}) {
      TksFlexGroupBox flex;
      flex.Border = border;
      flex.setTitle(caption);
      flex.resize(120, 60);
      TksVisualGroup visual;
      visual.Border = border;
      visual.setTitle(caption);
      visual.resize(120, 60);
      // A null pixmap would mean nothing was rendered for that mix of border and caption.
      EXPECT_FALSE(flex.grab().isNull());
      EXPECT_FALSE(visual.grab().isNull());
    }
  }
}

TEST(GroupBoxes, AnAcceleratorMarkIsNotDrawn) {
  // "&Caption" looks like "Caption" (an underline may mark the C, below the middle of the line).
  auto topHalf = [](const char* caption) {
    TksVisualGroup box;
    box.Border = false;
    box.setTitle(caption);
    box.resize(200, 60);
    const int h = QFontMetrics(box.font()).height();
    // The copy keeps only the rows above the middle of one text line, so an accelerator underline
    // drawn lower down is left out.
    return box.grab().toImage().copy(0, 0, 200, h / 2);
  };
  EXPECT_EQ(topHalf("&Caption"), topHalf("Caption"));
  // A doubled mark draws a literal ampersand, which shifts the text and changes the pixels.
  EXPECT_NE(topHalf("&&Caption"), topHalf("Caption")) << "a doubled mark is an ampersand";
}

TEST(GroupBoxes, FlexRuleOnlyWithCaption) {
  // The etched rule runs right of the caption along the middle of the text line; an empty caption
  // draws none, so that row keeps the background there.
  auto ruleRowPixel = [](const char* caption) {
    TksFlexGroupBox box;
    box.Border = false;
    box.setTitle(caption);
    box.resize(200, 60);
    QImage image = box.grab().toImage();
    const int h = QFontMetrics(box.font()).height();
    // Column 190 lies near the right end of the 200-wide box, past any caption text, on the middle
    // row where the rule would run.
    return image.pixelColor(190, h / 2);
  };
  TksFlexGroupBox plain;
  // The reference colour comes from a fresh box's own palette, so the test does not depend on the
  // platform's theme.
  const QColor background = plain.palette().color(plain.backgroundRole());
  EXPECT_EQ(ruleRowPixel(""), background);
  EXPECT_NE(ruleRowPixel("Caption"), background);
}

}  // namespace
