// Slides dragged within the strip with the mouse: after Add All the new slides stay selected, and a
// press on one of a selection followed by a drag carries the whole selection, while a click on any
// of them, the current one too, leaves it alone selected; the drop puts the
// dragged slides, in their order, at the drop mark the mouse was over (the start flag or the arrow
// after a slide), and Undo puts the strip back.
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/StripArrows_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace {

namespace fs = std::filesystem;

// The strip as a person reads it: the slides' file names in show order.
std::vector<std::string> Order(TPrjView& view) {
  std::vector<std::string> names;
  for (int i = 0; i < view.Count(); ++i)
    names.push_back(fs::path(view.Project().GetItem(i)->GetMediaFilePath()).filename().string());
  return names;
}

std::vector<std::string> SelectedNames(TPrjView& view) {
  const std::vector<std::string> order = Order(view);
  std::vector<std::string> names;
  for (const int i : view.SelectedIndexes()) names.push_back(order[static_cast<std::size_t>(i)]);
  return names;
}

enum class Mark { StartFlag, ArrowAfterFirst };

struct DragCase {
  const char* name;
  // Ctrl+clicked after a plain click on the first of them; empty: Add All's selection stays.
  std::vector<std::string> select;
  std::string pressed;
  Mark mark;
  std::vector<std::string> order;
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

const DragCase kCases[] = {
    {"AllAddedDraggedByTheLastOntoTheStartFlag",
     {},
     "tone.wav",
     Mark::StartFlag,
     {"a.bmp", "b.bmp", "c.bmp", "tone.wav"}},
    // A click on the current slide narrows the selection to it as a click on any other does.
    {"AllAddedThenTheLastClickedAndDraggedOntoTheStartFlag",
     {"tone.wav"},
     "tone.wav",
     Mark::StartFlag,
     {"tone.wav", "a.bmp", "b.bmp", "c.bmp"}},
    {"TwoApartDraggedByTheLastOntoTheArrowAfterTheFirstSlide",
     {"b.bmp", "tone.wav"},
     "tone.wav",
     Mark::ArrowAfterFirst,
     {"a.bmp", "b.bmp", "tone.wav", "c.bmp"}},
    {"TwoApartDraggedByTheFirstOntoTheStartFlag",
     {"b.bmp", "tone.wav"},
     "b.bmp",
     Mark::StartFlag,
     {"b.bmp", "tone.wav", "a.bmp", "c.bmp"}},
};

class StripDragTest : public MainWindowTest, public testing::WithParamInterface<DragCase> {
 protected:
  // The platform's part of a drag: while the button is held it carries the drag data to the point
  // of the viewport under the mouse and drops it there when the drop is accepted.
  static Qt::DropAction CarryTo(TPrjListView& strip, QWidget& mark, QDrag& drag, Qt::DropActions offered) {
    QWidget* viewport = strip.viewport();
    const QPointF at = mark.mapTo(viewport, mark.rect().center());
    QDragEnterEvent enter(at.toPoint(), offered, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at.toPoint(), offered, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    if (!move.isAccepted()) return Qt::IgnoreAction;
    QDropEvent drop(at, offered, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }
};

TEST_P(StripDragTest, TheDropPutsTheSelectionAtTheDropMark) {
  const DragCase& c = GetParam();
  Act(TCommandId::PrjNew)->trigger();
  TPrjView& view = *Form().ProjectView();
  Click(FilesItem("a.bmp"));
  Press(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);  // Add All Thumbnails
  TPrjListView& strip = view.List();
  ASSERT_EQ(Order(view), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp", "tone.wav"}));
  ASSERT_EQ(SelectedNames(view), Order(view)) << "Add All leaves the new slides selected";
  for (std::size_t i = 0; i < c.select.size(); ++i)
    QTest::mouseClick(&ItemOf(strip, c.select[i]), Qt::LeftButton,
                      i == 0 ? Qt::NoModifier : Qt::ControlModifier);
  const std::vector<std::string> before = Order(view);
  const std::vector<std::string> dragged = SelectedNames(view);

  QWidget& mark = c.mark == Mark::StartFlag ? static_cast<QWidget&>(view.StartArrow()) : view.Arrow(0);
  Qt::DropAction done = Qt::IgnoreAction;
  strip.RunDrag = [&](QDrag& drag, Qt::DropActions offered) {
    return done = CarryTo(strip, mark, drag, offered);
  };
  TVLNodeIconView& pressed = ItemOf(strip, c.pressed);
  const QPoint from = pressed.rect().center();
  QTest::mousePress(&pressed, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_EQ(SelectedNames(view), dragged) << "the press kept the selection";
  QTest::mouseMove(&pressed, from + QPoint(QApplication::startDragDistance() + 5, 0));
  // After the drop the platform hands the held button's release to the pressed slide.
  QTest::mouseRelease(&pressed, Qt::LeftButton, Qt::NoModifier, from);

  EXPECT_EQ(done, Qt::CopyAction) << "the drop mark did not take the drop";
  EXPECT_EQ(Order(view), c.order);
  EXPECT_EQ(SelectedNames(view), dragged) << "the dropped slides stay selected";
  EXPECT_TRUE(dialogs->MessageTexts().empty()) << dialogs->MessageTexts()[0];
  if (c.order != before) {
    EXPECT_EQ(view.Document().UndoDescription(), "'Drag-move within project'");
    view.Document().Undo();
    EXPECT_EQ(Order(*Form().ProjectView()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, StripDragTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DragCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
