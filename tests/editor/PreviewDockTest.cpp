/*
 * Checks the preview dock under the tree panel in two layers: the pure functions
 * PreviewPanelLayout and ClampedPreviewPanelHeight through tables, and a live TPreviewDock on an
 * offscreen panel. The fixture puts a plain widget into the panel's layout as the tree before
 * building the dock on both. It then sizes the panel 200 by 600 and shows it, so the visibility
 * checks mean something.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/main/PreviewDock_VL.h"

TEST(PreviewPanelLayout, FollowsWhatIsSwitchedOn) {
  struct Case {
    bool tree, explorer, preview;
    TPreviewPanelLayout expected;  // bottom aligned, splitter, tree panel
  };
  // The rows show the splitter is wanted only when the preview is on together with the tree or the
  // explorer. With the preview alone the tree panel is dropped, and with nothing on every flag is
  // false.
  const Case cases[] = {
      {true, false, false, {true, false, true}},    {true, false, true, {true, true, true}},
      {false, true, true, {true, true, true}},      {false, false, true, {false, false, true}},
      {false, false, false, {false, false, false}}, {true, true, false, {true, false, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviewPanelLayout(c.tree, c.explorer, c.preview), c.expected)
        << c.tree << c.explorer << c.preview;
}

TEST(PreviewPanelLayout, StoredHeightsStayUsable) {
  // A height under 40 rises to 40, and one over the panel height minus 40 drops to that (600 gives
  // 560). When the panel is too short for both, as at 10, the 40 floor wins.
  EXPECT_EQ(ClampedPreviewPanelHeight(200, 600), 200);
  EXPECT_EQ(ClampedPreviewPanelHeight(-5, 600), 40);
  EXPECT_EQ(ClampedPreviewPanelHeight(100000, 600), 560);
  EXPECT_EQ(ClampedPreviewPanelHeight(200, 10), 40);
}

class PreviewDockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel_.setLayout(new QVBoxLayout);
    tree_ = new QWidget;
    panel_.layout()->addWidget(tree_);
    dock_ = std::make_unique<TPreviewDock>(panel_, *tree_);
    panel_.resize(200, 600);
    panel_.show();
  }
  QWidget panel_;
  QWidget* tree_ = nullptr;
  std::unique_ptr<TPreviewDock> dock_;
};

TEST_F(PreviewDockTest, DockedControlFillsThePanelAndComesBackUnparented) {
  auto control = std::make_unique<QWidget>();
  QMenu popup;
  // Dock returns the panel the control went into and reparents the control there. It also switches
  // the control to the custom context menu policy so the given popup can be used. Undock hands the
  // same control back with no parent, and a second Undock finds nothing.
  EXPECT_EQ(dock_->Dock(*control, &popup), dock_->PreviewPanel);
  EXPECT_EQ(control->parentWidget(), dock_->PreviewPanel);
  EXPECT_TRUE(dock_->PreviewPanel->isVisible());
  EXPECT_EQ(control->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_EQ(dock_->Undock(), control.get());
  EXPECT_EQ(control->parentWidget(), nullptr);
  EXPECT_EQ(dock_->DockedControl(), nullptr);
  EXPECT_EQ(dock_->Undock(), nullptr);
}

TEST_F(PreviewDockTest, WithoutTreeThePreviewFillsThePanel) {
  dock_->Arrange(false, false, true);
  EXPECT_FALSE(tree_->isVisible());
  EXPECT_TRUE(dock_->PreviewPanel->isVisible());
  EXPECT_TRUE(panel_.isVisible());
  dock_->Arrange(true, false, true);
  dock_->SetPanelHeight(150);
  EXPECT_TRUE(tree_->isVisible());
  // Index 1 of the splitter sizes is the preview part, which SetPanelHeight set to 150 once the
  // tree was back.
  EXPECT_EQ(dock_->PreviewSplitter->sizes().value(1), 150);
  dock_->Arrange(false, false, false);
  EXPECT_FALSE(panel_.isVisible());
  // Hiding everything hides the whole panel but keeps the last height, so a later show can use it
  // again.
  EXPECT_EQ(dock_->PanelHeight(), 150);
}
