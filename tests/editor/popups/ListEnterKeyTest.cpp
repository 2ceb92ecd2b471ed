// Enter in the Files list, the Repository and the slide strip does what a double click on the current
// item does: a picture opens in the previewer, a sound plays.
#include <QApplication>
#include <QTabWidget>
#include <ostream>
#include <tuple>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/base/AudioPreview_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/Repository_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace {

// TList picks the list a case works in and TGesture the input given, so each case runs once with a
// double click and once with Enter, and both must lead to the same result.
enum class TList { Files, Repository, Strip };
enum class TGesture { DoubleClick, Enter };

// Name also forms the test instance's name, with the gesture appended to it.
struct EnterCase {
  const char* Name;
  TList List;
  const char* File;
  bool Plays;  // else it shows in the previewer
};

// gtest finds this PrintTo by argument-dependent lookup, so a failing instance prints the case's
// name instead of the struct's raw bytes.
void PrintTo(const EnterCase& c, std::ostream* os) {
  *os << c.Name;
}

// Five cases: both fixture files for Files and the strip, and only the picture for the Repository.
const EnterCase kCases[] = {
    {"FilesPicture", TList::Files, "b.bmp", false},           {"FilesSound", TList::Files, "tone.wav", true},
    {"RepositoryPicture", TList::Repository, "b.bmp", false}, {"StripPicture", TList::Strip, "b.bmp", false},
    {"StripSound", TList::Strip, "tone.wav", true},
};

class ListEnterKeyTest : public MainWindowTest,
                         public testing::WithParamInterface<std::tuple<EnterCase, TGesture>> {
 protected:
  // The list of the case, its item of the file made current with a click.
  TVL_ListViewScrollBox& Choose(const EnterCase& c) {
    // The Files list is the default; the strip case first builds a project of every Files item,
    // and the Repository case first copies the one file in.
    TVL_ListViewScrollBox* list = Form().FilesView;
    if (c.List == TList::Strip) list = &StripOfAllFiles();
    if (c.List == TList::Repository) {
      // The file is made current in Files so Add to repository takes it; switching the tab shows
      // the Repository so its item can be clicked, and the count check confirms that exactly that
      // one item came in.
      Click(FilesItem(c.File));
      Act(TCommandId::AddToRepository)->trigger();
      Form().BrowsersPageControl->setCurrentWidget(Form().RepositoryTabSheet);
      list = Form().Repository;
      EXPECT_EQ(list->Count(), 1);
    }
    // The click makes the item current and gives its list the keyboard focus, which Press needs
    // because it sends keys to the focused widget.
    Click(ItemOf(*list, c.File));
    return *list;
  }
};

TEST_P(ListEnterKeyTest, RunsTheCurrentItemsDoubleClick) {
  const auto& [c, gesture] = GetParam();
  TVL_ListViewScrollBox& list = Choose(c);
  TVLNodeIconView* item = list.CurrentItem();
  ASSERT_NE(item, nullptr);
  // Without the focus on the list, Enter would go to some other widget and the test would show
  // nothing about the list.
  ASSERT_EQ(QApplication::focusWidget(), &list);
  TViewerActions& viewer = Form().Viewer();
  // No previewer and no sound at the start, so whatever appears afterwards comes from the gesture.
  ASSERT_EQ(viewer.Previewer(), nullptr);
  ASSERT_FALSE(Form().AudioPreview().Playing());

  if (gesture == TGesture::Enter)
    Press(Qt::Key_Return);
  else
    DoubleClick(*item);

  if (c.Plays) {
    // A sound must start playing within the wait and must not open a previewer as well.
    EXPECT_TRUE(vl::test::ServeUntil([&] { return Form().AudioPreview().Playing(); }, 5));
    EXPECT_EQ(viewer.Previewer(), nullptr);
  } else {
    // HasView is tested first, so Previewer() is only dereferenced once a view exists; the view
    // must show the very node of the item that was current.
    EXPECT_TRUE(vl::test::ServeUntil(
        [&] { return viewer.HasView() && viewer.Previewer()->Node == item->NodeData(); }, 5));
    EXPECT_FALSE(Form().AudioPreview().Playing());
  }
}

// Combine makes 5 × 2 = 10 instances; the generator joins the two parts, e.g. "FilesSound" and
// "Enter" give "FilesSoundEnter", which keeps every name unique.
INSTANTIATE_TEST_SUITE_P(Lists, ListEnterKeyTest,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(TGesture::DoubleClick, TGesture::Enter)),
                         [](const testing::TestParamInfo<std::tuple<EnterCase, TGesture>>& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) == TGesture::Enter ? "Enter" : "DoubleClick");
                         });

}  // namespace
