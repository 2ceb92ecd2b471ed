// "Auto show selected thumbnail in Preview Window.": with the box checked in Preferences, the item a
// click or an arrow key selects in the Files list, the Repository or the slide strip shows in the
// previewer at once; with it unchecked nothing opens.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTabWidget>
#include <ostream>
#include <tuple>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/Repository_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace {

enum class TList { Files, Repository, Strip };
enum class TGesture { Click, Arrow };

struct ListCase {
  const char* Name;
  TList List;
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.Name;
}

const ListCase kLists[] = {
    {"Files", TList::Files}, {"Repository", TList::Repository}, {"Strip", TList::Strip}};

class AutoPreviewTest : public MainWindowTest,
                        public testing::WithParamInterface<std::tuple<ListCase, TGesture, bool>> {
 protected:
  void SetAutoPreview(bool on) {
    AcceptPreferences([on](TOptionsForm& options) {
      if (options.AutoPreviewCheckBox->isChecked() != on) options.AutoPreviewCheckBox->click();
    });
    ASSERT_EQ(session->Options().AutoPreviewCheckBox->isChecked(), on);
  }

  // The list of the case with a.bmp, b.bmp and c.bmp in it, nothing selected and nothing previewed.
  TVL_ListViewScrollBox& ListOf(TList which) {
    if (which == TList::Strip) return StripOfAllFiles();
    if (which == TList::Files) return *Form().FilesView;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
      Click(FilesItem(name));
      Act(TCommandId::AddToRepository)->trigger();
    }
    Form().BrowsersPageControl->setCurrentWidget(Form().RepositoryTabSheet);
    return *Form().Repository;
  }

  // The colour in the middle of what the previewer shows.
  QRgb PreviewedColour() {
    const TViewerActions& viewer = Form().Viewer();
    if (!viewer.HasView() || viewer.Previewer()->View()->GetDisplayControl() == nullptr) return 0;
    QWidget& display = *viewer.Previewer()->View()->GetDisplayControl();
    const QImage shown = display.grab().toImage();
    return shown.isNull() ? 0 : shown.pixel(shown.width() / 2, shown.height() / 2) | 0xFF000000u;
  }
};

TEST_P(AutoPreviewTest, TheSelectedItemShowsInThePreviewerWhileTheBoxIsChecked) {
  const auto& [c, gesture, on] = GetParam();
  TVL_ListViewScrollBox& list = ListOf(c.List);
  TViewerActions& viewer = Form().Viewer();
  viewer.FreePreviewer();
  ASSERT_EQ(viewer.Previewer(), nullptr);
  SetAutoPreview(on);

  TVLNodeIconView* chosen = &ItemOf(list, "b.bmp");
  if (gesture == TGesture::Click) {
    Click(*chosen);
  } else {
    // Up steps forwards from a.bmp, which the click has shown when the box is checked.
    Click(ItemOf(list, "a.bmp"));
    if (on) {
      ASSERT_TRUE(vl::test::ServeUntil([&] { return viewer.HasView(); }, 5));
      ASSERT_TRUE(vl::test::ServeUntil([&] { return PreviewedColour() == PictureColour("a.bmp"); }, 5));
    }
    // The list keeps the keyboard, the previewer beside it or not.
    ASSERT_EQ(QApplication::focusWidget(), &list);
    Press(Qt::Key_Up);
  }
  ASSERT_EQ(list.CurrentItem(), chosen);

  if (on) {
    EXPECT_TRUE(vl::test::ServeUntil(
        [&] { return viewer.HasView() && viewer.Previewer()->Node == chosen->NodeData(); }, 5));
    EXPECT_TRUE(vl::test::ServeUntil([&] { return PreviewedColour() == PictureColour("b.bmp"); }, 5))
        << std::hex << PreviewedColour();
  } else {
    QApplication::processEvents();
    EXPECT_FALSE(viewer.HasView());
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, AutoPreviewTest,
                         testing::Combine(testing::ValuesIn(kLists),
                                          testing::Values(TGesture::Click, TGesture::Arrow), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<ListCase, TGesture, bool>>& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) == TGesture::Arrow ? "Arrow" : "Click") +
                                  (std::get<2>(info.param) ? "Checked" : "Unchecked");
                         });

}  // namespace
