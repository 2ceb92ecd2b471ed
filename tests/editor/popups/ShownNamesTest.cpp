// Names of files as the main window shows them: a picture whose name holds markup or control
// characters shows its path in the tool tips of the Files tab and of the previewer as it is typed, on
// one line, and showing it takes no more memory than any other tip.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "ResidentMemory.h"
#include "ScriptedDialogService.h"
#include "ShownLabel.h"
#include "TestEnvironment.h"
#include "editor/app/StartUp_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace fs = std::filesystem;

namespace {

struct NameCase {
  const char* what;
  std::string name;   // the file's name
  std::string shown;  // the name as a tip shows it
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.what;
}

// The editor started on a folder that holds one picture of the case's name.
class ShownFileNames : public testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(qRgb(30, 120, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / GetParam().name).string()), "JPG"));
    session = StartEditor();
    TFilesView& files = Files();
    ASSERT_TRUE(session->MainForm().GoToFolder(folder.string()));
    ASSERT_TRUE(vl::test::ServeUntil(
        [&] { return files.Folder() == folder.string() && files.Count() == 1 && !files.IdleWorkActive(); }));
  }

  TFilesView& Files() { return *session->MainForm().FilesView; }

  // The pointer rests on the widget until its tip shows and is drawn; the tip, checked as a person
  // reads it: the path as typed, on one line, without a jump in the memory the editor holds.
  void CheckTipOf(QWidget& widget) {
    const long before = vl::test::ResidentKb();
    const QPoint at = widget.rect().center();
    QHelpEvent rest(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &rest);
    ASSERT_TRUE(vl::test::ServeUntil([] { return vl::test::ShownToolTip() != nullptr; }, 5));
    QLabel& tip = *vl::test::ShownToolTip();
    tip.repaint();
    QApplication::processEvents();

    EXPECT_EQ(vl::test::TextAsShown(tip).toStdString(), (folder / GetParam().shown).string());
    EXPECT_LT(tip.height(), 3 * tip.fontMetrics().height()) << "one line";
    EXPECT_LT(tip.width(), 2000);
    EXPECT_LT(vl::test::ResidentKb() - before, 32 * 1024) << "KB more while the tip shows";
    tip.hide();
  }

  vl::test::ScopedScriptedDialogs dialogs;
  const fs::path folder = vl::test::MakeTempDir("names");
  std::unique_ptr<TEditorSession> session;
};

TEST_P(ShownFileNames, TheFilesTabsToolTipShowsTheNameAsTyped) {
  CheckTipOf(*Files().Items(0));
  EXPECT_TRUE(dialogs->Recorded().empty());
}

TEST_P(ShownFileNames, ThePreviewersToolTipShowsTheNameAsTyped) {
  TMainForm& form = session->MainForm();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::mouseClick(Files().Items(0), Qt::LeftButton, Qt::NoModifier, Files().Items(0)->rect().center());
  form.Actions->Action(TCommandId::ViewThumbnail)->trigger();
  TViewerActions& viewer = form.Viewer();
  const auto display = [&]() -> QWidget* {
    return viewer.HasView() ? viewer.Previewer()->View()->GetDisplayControl() : nullptr;
  };
  ASSERT_TRUE(vl::test::ServeUntil([&] { return display() != nullptr && display()->isVisible(); }, 10));
  CheckTipOf(*display());
  EXPECT_TRUE(dialogs->Recorded().empty());
}

std::string TestName(const testing::TestParamInfo<NameCase>& info) {
  std::string name;
  for (const char ch : std::string(info.param.what))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownFileNames,
    testing::Values(NameCase{"a heading", R"(<h1 style="color:red">SPOOF.jpg)",
                             R"(<h1 style="color:red">SPOOF.jpg)"},
                    NameCase{"a picture of its own", R"(<img src=x.png width="4000" height="4000">.jpg)",
                             R"(<img src=x.png width="4000" height="4000">.jpg)"},
                    NameCase{"a terminal colour", "<b>bad<i>\x1B[31m.jpg", "<b>bad<i>\\x1B[31m.jpg"}),
    TestName);

}  // namespace
