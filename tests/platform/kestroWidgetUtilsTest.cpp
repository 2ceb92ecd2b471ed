/*
 * Tests the widget helpers through their visible effects. These include finding a parent by its
 * exact class name and switching every enclosing tab page so a nested control gets focus. They
 * also cover enabling or hiding children, a modal helper that deletes its form whether exec
 * returns or throws, and hit-testing a point against nested child rectangles.
 */
#include "platform/widgets/kestroWidgetUtils.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include "pool/Exceptions.h"

namespace {

TEST(kestroWidgetUtils, FindParentOfClassMatchesTheExactClass) {
  QFrame frame;  // a QLabel is a QFrame too, but only an exact QFrame counts
  auto* label = new QLabel(&frame);
  auto* group = new QGroupBox(label);
  auto* edit = new QLineEdit(group);
  // The search starts at the control's parent and walks upward, so the group box two levels up is
  // found by name.
  EXPECT_EQ(FindParentOfClass(edit, "QGroupBox"), group);
  EXPECT_EQ(FindParentOfClass<QLabel>(edit), label);
  EXPECT_EQ(FindParentOfClass<QFrame>(edit), &frame);
  EXPECT_EQ(FindParentOfClass(group, "QGroupBox"), nullptr);  // the control itself is not a parent
  EXPECT_EQ(FindParentOfClass<QTabWidget>(edit), nullptr);
  // A null control has no parents, so the result is null.
  EXPECT_EQ(FindParentOfClass(nullptr, "QFrame"), nullptr);
}

TEST(kestroWidgetUtils, FocusOnPageActivatesEveryEnclosingPage) {
  QTabWidget outer;
  auto* first = new QWidget;
  auto* second = new QWidget;
  outer.addTab(first, "First");
  outer.addTab(second, "Second");
  auto* inner = new QTabWidget(second);
  auto* innerFirst = new QWidget;
  auto* innerSecond = new QWidget;
  inner->addTab(innerFirst, "A");
  inner->addTab(innerSecond, "B");
  auto* edit = new QLineEdit(innerSecond);
  // The window is shown and activated so that the final focusWidget check has a live, active
  // window to report on.
  outer.show();
  outer.activateWindow();
  // Adding tabs leaves the first page current, so a later switch proves FocusOnPage changed it.
  ASSERT_EQ(outer.currentWidget(), first);

  // The edit sits on the second page of inner, which is itself on the second page of outer, so
  // both tab widgets must switch.
  FocusOnPage(edit);
  EXPECT_EQ(outer.currentWidget(), second);
  EXPECT_EQ(inner->currentWidget(), innerSecond);
  EXPECT_EQ(outer.focusWidget(), edit);
}

TEST(kestroWidgetUtils, EnablingAndShowing) {
  QWidget container;
  auto* group = new QGroupBox(&container);
  auto* nested = new QLineEdit(group);
  container.show();

  EnableChildren(&container, false);
  EXPECT_TRUE(container.isEnabled());
  EXPECT_FALSE(group->isEnabled());
  EXPECT_TRUE(nested->testAttribute(Qt::WA_ForceDisabled));  // disabled itself, not only through its parent
  // Coming back enabled shows that the nested edit was re-enabled directly, since a widget
  // disabled on its own stays disabled even when its parent is enabled.
  EnableChildren(&container, true);
  EXPECT_TRUE(nested->isEnabled());

  SetEnabledVisible(group, false);
  EXPECT_FALSE(group->isEnabled());
  EXPECT_FALSE(group->isVisible());
  SetEnabledVisible(group, true);
  EXPECT_TRUE(group->isEnabled());
  EXPECT_TRUE(group->isVisible());
}

// Its exec throws instead of running a loop, which exercises the helper's exception path.
class ThrowingDialog : public QDialog {
 public:
  int exec() override { throw Exception("could not show"); }
};

TEST(kestroWidgetUtils, ShowModalAndFreeFreesTheFormInEveryCase) {
  auto dialog = std::make_unique<QDialog>();
  // The QPointer turns null once the dialog is deleted, which is how the test sees whether
  // ShowModalAndFree freed it.
  QPointer<QDialog> watched = dialog.get();
  QString caption;
  // A zero-delay timer runs inside the modal loop started by exec, reads the caption and accepts,
  // so exec returns without user input.
  QTimer::singleShot(0, [&] {
    caption = watched->windowTitle();
    watched->accept();
  });
  EXPECT_EQ(ShowModalAndFree(std::move(dialog), "Edit Anchors"), QDialog::Accepted);
  EXPECT_EQ(caption, "Edit Anchors");
  EXPECT_TRUE(watched.isNull());

  auto throwing = std::make_unique<ThrowingDialog>();
  QPointer<QDialog> watchedThrowing = throwing.get();
  // The exception passes through to the caller, and the dialog is still destroyed.
  EXPECT_THROW(ShowModalAndFree(std::move(throwing), ""), Exception);
  EXPECT_TRUE(watchedThrowing.isNull());
}

TEST(kestroWidgetUtils, FindControlAt) {
  // Rectangles are read in each widget's own parent's coordinates and the point is never translated.
  QWidget root;
  root.setGeometry(0, 0, 200, 200);
  auto* panel = new QWidget(&root);
  panel->setGeometry(10, 10, 100, 100);
  auto* under = new QWidget(panel);
  under->setGeometry(20, 20, 30, 30);
  auto* over = new QWidget(panel);  // added last, so searched first
  over->setGeometry(40, 40, 30, 30);

  struct Case {
    vl::Point point;
    QWidget* found;
  };
  // Over covers 40 to 69 and under 20 to 49, both in panel coordinates but tested against the raw
  // point. So (45,45) hits over first, (70,70) misses both and lands in panel (10 to 109), and
  // (200,5) lies outside root's 0 to 199.
  const Case cases[] = {
      {{45, 45}, over}, {{25, 25}, under},   {{69, 69}, over},    {{70, 70}, panel},
      {{5, 5}, &root},  {{199, 199}, &root}, {{200, 5}, nullptr}, {{-1, 0}, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindControlAt(c.point, &root), c.found) << c.point.X << "," << c.point.Y;
  // A null root gives null.
  EXPECT_EQ(FindControlAt({1, 1}, nullptr), nullptr);
}

}  // namespace
