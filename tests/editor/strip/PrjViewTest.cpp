// The slide strip on screen (offscreen): building and laying out views and arrows, drops within the
// strip and from the desktop, adding files, replacing the project and the drag data it offers.
#include "editor/browsers/PrjView_VL.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "../browsers/BrowserTestSupport.h"
#include "FramePlacementCases.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/browsers/BrowseViewScrollBox.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "editor/browsers/StripArrows_VL.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/kestroFileFinder.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the strip tests. A 1400x250 panel hosts the TPrjView built on `document`. `records`
// collects the Undo name of each edit. Members are destroyed in reverse order, so `recording` ends
// before `records`, `view` and `document` go.
class PrjViewTest : public testing::Test {
 protected:
  PrjViewTest() {
    panel.resize(1400, 250);
    panel.show();
    // The view is built only after the panel is shown and the document exists; it needs both.
    view = std::make_unique<TPrjView>(document, &panel);
    // The steps the strip's own changes kept, as Undo names them.
    recording = document.Listen([this](const TProjectNotice& notice) {
      // The description is read while the notice is being handled, so it names the step that was
      // just made.
      if (notice.Kind == TProjectNotice::TKind::Edited) records.push_back(document.UndoDescription());
    });
    folder = vl::test::MakeTempDir("pictures");
  }

  // n pictures p0.bmp .. added at the end.
  std::vector<std::string> AddPictures(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
      const fs::path file = folder / ("p" + std::to_string(view->Count()) + "_" + std::to_string(i) + ".bmp");
      vl::test::WriteBmp(file, 32, 24);
      files.push_back(file.string());
    }
    view->AddFiles(files, view->Count());
    return files;
  }
  // The media file path of the node at this position in the project.
  std::string Media(int index) { return view->Project().GetItem(index)->GetMediaFilePath(); }
  // Sends a drop at the middle of a rectangle of the list's canvas.
  bool Drop(const QRect& where, QMimeData& data) {
    // `where` is in canvas coordinates. Its centre is mapped to the viewport because the events
    // are sent to the viewport.
    TPrjListView& list = view->List();
    const QPoint pos = list.Canvas()->mapTo(list.viewport(), where.center());
    // The application hands a drop to the widget that accepted the drag's entry.
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A QEvent starts out accepted. Clearing the flag makes the return value show only whether the
    // strip took the drop.
    drop.setAccepted(false);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    return drop.isAccepted();
  }
  // Runs the idle passes, serving the workers' wake-ups, until every thumbnail is made.
  void FinishThumbnails() {
    // Bounded by time, not by turns: the passes come quickly, while a decode may not.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Each pass hands out work. While work remains, the loop waits up to 20 ms for events such as
    // the workers' wake-ups, then runs another pass.
    while (view->IdleWorkActive() && std::chrono::steady_clock::now() < deadline) {
      view->IdleStep();
      if (view->IdleWorkActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    ASSERT_FALSE(view->IdleWorkActive());
    EXPECT_EQ(view->ThumbnailsLeft(), 0);
  }
  // Invariants the strip must keep after every change. There is one list item per project node,
  // and the list Tag equals the count. View i shows node i and is list item i. Arrow i, which
  // follows slide i, has Tag i + 1; the start arrow is separate from these.
  void ExpectInvariants() {
    TPrjListView& list = view->List();
    ASSERT_EQ(list.Count(), view->Project().GetCount());
    EXPECT_EQ(list.Tag, view->Count());
    for (int i = 0; i < view->Count(); ++i) {
      EXPECT_EQ(view->View(i).NodeData(), view->Project().GetItem(i)) << i;
      EXPECT_EQ(list.Items(i), &view->View(i)) << i;
      EXPECT_EQ(view->Arrow(i).Tag, i + 1) << i;
    }
  }

  vl::test::ThumbnailRig rig;
  vl::test::ScopedScriptedDialogs dialogs;
  QWidget panel;
  TProjectDocument document;
  std::unique_ptr<TPrjView> view;
  std::vector<std::string> records;
  // Declared after `records` and `document`, so the subscription is destroyed first and no notice
  // reaches members that are already gone.
  TProjectDocument::TSubscription recording;
  fs::path folder;
};

TEST_F(PrjViewTest, AnEmptyProjectShowsOnlyTheStartArrow) {
  EXPECT_EQ(view->Count(), 0);
  EXPECT_EQ(view->List().Tag, 0);
  // 134 is the row height with the default thumbnail size. The start arrow fills one row and is 33
  // pixels wide.
  EXPECT_EQ(view->RowHeight(), 134);
  EXPECT_EQ(view->StartArrow().geometry(), QRect(0, 0, 33, 134));
  int shown = 0;
  for (QObject* child : view->List().Canvas()->children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && widget->isVisible()) ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(view->StartArrow().isVisible());
  const int scrollBar = view->List().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The strip height is 148, plus the horizontal scroll bar's extent, plus the frame width on both
  // top and bottom.
  EXPECT_EQ(view->StripHeight(), scrollBar + 148 + 2 * view->List().frameWidth());
  // Building the view does not mark the document as modified.
  EXPECT_FALSE(document.GetModified());
}

TEST_F(PrjViewTest, LoadingBuildsAViewPerNode) {
  const std::string file = (vl::test::DataDir() / "project" / "TwoNodes.VLP").string();
  document.LoadFromFile(file);
  EXPECT_EQ(view->Count(), 2);
  EXPECT_EQ(view->Project().FileName, file);
  EXPECT_FALSE(document.GetModified());
  // After loading, no slide is selected.
  EXPECT_EQ(view->FirstSelected(), -1);
  ExpectInvariants();

  // A file damaged after its first nodes: the error passes on, and the nodes read are all shown.
  QWidget otherPanel;
  TProjectDocument damagedDocument;
  TPrjView damaged(damagedDocument, &otherPanel);
  // Loading throws, but the nodes read before the damaged section stay. The view and list must
  // still match them.
  EXPECT_ANY_THROW(
      damagedDocument.LoadFromFile((vl::test::DataDir() / "project" / "MissingNodeSection.VLP").string()));
  EXPECT_GT(damaged.Count(), 0);
  EXPECT_EQ(damaged.List().Count(), damaged.Count());
  EXPECT_EQ(damaged.List().Tag, damaged.Count());
}

TEST_F(PrjViewTest, RowHeightFollowsTheThumbnailSizeInUse) {
  AddPictures(2);
  EXPECT_EQ(view->RowHeight(), 134);
  // The preferences switch to small thumbnails and the views are built again from the nodes.
  vl::browsers::Thumbnails().ViewSize = QSize(80, 60);
  auto copy = std::make_unique<TPrjDataSaved>();
  copy->Assign(view->Project());
  document.ReplaceProject(std::move(copy));
  // 74 is the 60-pixel thumbnail plus 14. View 1 starts after the 33-pixel start arrow, one
  // 80-pixel view and one 25-pixel arrow: 33 + 80 + 25 = 138. Its top is at the same 14-pixel
  // margin.
  EXPECT_EQ(view->RowHeight(), 74);
  EXPECT_EQ(view->View(1).geometry(), QRect(33 + 80 + 25, 14, 80, 60));
  EXPECT_EQ(view->Arrow(1).height(), 74);
}

TEST_F(PrjViewTest, SlidesPerRowWrapsTheStrip) {
  AddPictures(7);
  view->SetSlidesPerRow(3);
  // With 3 slides per row, the 7 slides fill rows 0, 0, 0, 1, 1, 1, 2.
  EXPECT_EQ(view->LastLayout().Rows, (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
  // Slide 3 starts row 1, after the 33-pixel start arrow, at y = 134 + 14 = 148. Three rows of 134
  // make the canvas 402 high.
  EXPECT_EQ(view->View(3).geometry().topLeft(), QPoint(33, 148));
  EXPECT_EQ(view->List().Canvas()->height(), 3 * 134);
  ExpectInvariants();
}

// The handlers are assigned after the views exist, yet a double-click and a change notice on slide
// 1 still reach them with that slide.
TEST_F(PrjViewTest, TheStripsHandlersSetAfterASlideCameGetItsDoubleClickAndChange) {
  AddPictures(2);
  TVLNodeIconView& slide = view->View(1);
  TVLNodeIconView* clicked = nullptr;
  TVLNodeIconView* changed = nullptr;
  view->OnItemDoubleClick = [&](TVLNodeIconView& item) { clicked = &item; };
  view->OnThumbnailChanged = [&](TVLNodeIconView& item) { changed = &item; };
  const QPointF at(slide.width() / 2, slide.height() / 3);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, slide.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&slide, &twice);
  // NotifyChanged is what triggers OnThumbnailChanged here.
  slide.NotifyChanged();
  EXPECT_EQ(clicked, &slide);
  EXPECT_EQ(changed, &slide);
}

TEST_F(PrjViewTest, DroppingASelectionOnAnArrowMovesItThere) {
  const std::vector<std::string> files = AddPictures(6);
  TPrjListView& list = view->List();
  // Slides 1 and 3 are selected, and the drag starts from 3.
  list.SelectItem(1, true, Qt::NoModifier, false);
  list.SelectItem(3, false, Qt::NoModifier, false);
  std::unique_ptr<QMimeData> data(list.CreateDragData(3));
  int changes = 0;
  // Counts the Edited notices during the drop, so the test shows that a move of two slides is one
  // change.
  const TProjectDocument::TSubscription counting = document.Listen([&changes](const TProjectNotice& notice) {
    if (notice.Kind == TProjectNotice::TKind::Edited) ++changes;
  });

  // Arrow 4 follows slide 4. The selected slides leave their places and land after it, in their
  // order: 0, 2, 4, 1, 3, 5.
  ASSERT_TRUE(Drop(view->Arrow(4).geometry(), *data));
  const int order[] = {0, 2, 4, 1, 3, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Media(i), files[static_cast<std::size_t>(order[i])]) << i;
  // The moved slides stay selected at their new places 3 and 4. Slide 3, the one the drag started
  // from, is current at 4.
  EXPECT_EQ(view->SelectedIndexes(), (std::vector<int>{3, 4}));
  EXPECT_EQ(list.CurrentIndex(), 4);
  EXPECT_EQ(records, std::vector<std::string>{"'Drag-move within project'"});
  EXPECT_EQ(changes, 1);
  ExpectInvariants();
}

TEST_F(PrjViewTest, UndoOfADropShowsTheProjectAsItWas) {
  const std::vector<std::string> files = AddPictures(4);
  // Clearing the history first means the Undo below can revert only the drop.
  document.ClearUndo();
  const std::string before = ProjectText(document.Project());
  TPrjListView& list = view->List();
  list.SelectItem(0, true, Qt::NoModifier, false);
  std::unique_ptr<QMimeData> data(list.CreateDragData(0));
  // Dropping slide 0 on arrow 3, after the last slide, sends it to the end.
  ASSERT_TRUE(Drop(view->Arrow(3).geometry(), *data));
  ASSERT_NE(Media(0), files[0]);

  document.Undo();
  EXPECT_EQ(ProjectText(document.Project()), before);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Media(i), files[static_cast<std::size_t>(i)]);
  // Undo also restores the selection and the current slide from before the drop.
  EXPECT_EQ(view->SelectedIndexes(), std::vector<int>{0}) << "the slide current before the drop";
  ExpectInvariants();
}

TEST_F(PrjViewTest, RefusedMoveDropsChangeNothing) {
  const std::vector<std::string> files = AddPictures(4);
  TPrjListView& list = view->List();
  list.SelectItem(2, true, Qt::NoModifier, false);
  std::unique_ptr<QMimeData> data(list.CreateDragData(2));
  // A single slide dropped on an arrow on either side of itself would not move, so the strip
  // refuses it.
  EXPECT_FALSE(Drop(view->Arrow(1).geometry(), *data));  // just before slide 2
  EXPECT_FALSE(Drop(view->Arrow(2).geometry(), *data));  // just after it
  EXPECT_FALSE(Drop(view->View(0).geometry(), *data));   // onto a thumbnail
  // Data of another list (another window) is no move within this strip.
  QWidget otherPanel;
  TProjectDocument otherDocument;
  TPrjView other(otherDocument, &otherPanel);
  // Move data from another strip, which here is empty, is refused even on the start arrow.
  std::unique_ptr<QMimeData> foreign(other.List().CreateDragData(2));
  EXPECT_FALSE(Drop(view->StartArrow().geometry(), *foreign));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Media(i), files[static_cast<std::size_t>(i)]);
  // None of the refused drops recorded a step.
  EXPECT_TRUE(records.empty());

  // Onto the start arrow, slide 2 becomes slide 0.
  ASSERT_TRUE(Drop(view->StartArrow().geometry(), *data));
  EXPECT_EQ(Media(0), files[2]);
  EXPECT_EQ(list.CurrentIndex(), 0);
}

TEST_F(PrjViewTest, ShellDropInsertsOnlyMediaFilesAndRecordsOneStep) {
  AddPictures(2);
  // A folder whose name has a picture extension. It is still not a file, so it must be refused.
  const fs::path sub = vl::test::MakeTempDir("sub.jpg");
  std::vector<std::string> dropped;
  QList<QUrl> urls;
  for (int i = 0; i < 3; ++i) {
    const fs::path file = folder / ("drop" + std::to_string(i) + ".bmp");
    vl::test::WriteBmp(file, 16, 12);
    dropped.push_back(file.string());
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    // A remote URL placed among the local files, after drop1.
    if (i == 1) urls.push_back(QUrl("http://example.org/remote.jpg"));
  }
  urls.push_back(QUrl::fromLocalFile(QString::fromStdString(sub.string())));
  QMimeData data;
  data.setUrls(urls);
  dialogs->AnswerMessage(vl::ModalResult::OK);

  // Arrow 1 follows slide 1. The three local files go in at 2, 3 and 4, in drop order, and the
  // remote URL and the folder are skipped.
  ASSERT_TRUE(Drop(view->Arrow(1).geometry(), data));  // after slide 1
  ASSERT_EQ(view->Count(), 5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Media(2 + i), dropped[static_cast<std::size_t>(i)]);
    // A file dropped from the desktop becomes a node with GetShortCut set.
    EXPECT_TRUE(view->Project().GetItem(2 + i)->GetShortCut());
  }
  // The added slides are selected, and the whole drop is a single Undo step.
  EXPECT_EQ(view->SelectedIndexes(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(records, std::vector<std::string>{"'Drag-add to project'"});
  // The rest is named once, in one message.
  const std::vector<std::string> texts = dialogs->MessageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("http://example.org/remote.jpg"), std::string::npos);
  EXPECT_NE(texts[0].find(sub.string()), std::string::npos);
  ExpectInvariants();
}

// A drop in which every item is refused shows one message but adds nothing and records no step.
TEST_F(PrjViewTest, ADropWithNothingToAddRecordsNoStep) {
  AddPictures(1);
  QMimeData data;
  data.setUrls({QUrl("http://example.org/remote.jpg")});
  dialogs->AnswerMessage(vl::ModalResult::OK);
  Drop(view->StartArrow().geometry(), data);
  EXPECT_EQ(view->Count(), 1);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
}

TEST_F(PrjViewTest, AWaveFilePlaysOverMusicBeforeIt) {
  // Only the path is given; the mp3 file itself is not written.
  view->AddFiles({(folder / "song.mp3").string()}, 0);
  struct Case {
    const char* file;
    int position;
    bool second;
  };
  // The inserts leave the strip as before.wav, song.mp3, after.wav, after.mp3. Only the wave after
  // the mp3 gets the second channel: before.wav has no music before it, and after.mp3 is not a
  // wave.
  const Case cases[] = {{"after.wav", 1, true}, {"before.wav", 0, false}, {"after.mp3", 3, false}};
  for (const Case& c : cases) {
    view->AddFiles({(folder / c.file).string()}, c.position);
    auto* audio = dynamic_cast<TAudioNode*>(view->Project().GetItem(c.position));
    ASSERT_NE(audio, nullptr) << c.file;
    EXPECT_EQ(audio->GetSecondChannelSelected(), c.second) << c.file;
  }
}

TEST_F(PrjViewTest, ReplaceProjectRebuildsAndTurnsChangeNoticesOn) {
  AddPictures(3);
  document.FileName = "/shows/current.VLP";
  // The copy is taken while there are 3 slides. It carries its own file name and has change
  // notices off.
  auto snapshot = std::make_unique<TPrjDataSaved>();
  snapshot->Assign(view->Project());
  snapshot->FileName = "/shows/older.VLP";
  ASSERT_FALSE(snapshot->GetNotifyChanges());
  view->DeleteSelected(false);
  view->List().SelectAll();
  // Two deletions, the second after SelectAll, leave the strip empty.
  view->DeleteSelected(false);
  ASSERT_EQ(view->Count(), 0);

  // Replacing turns notices on and keeps the document's file name, not the copy's. It builds three
  // views and leaves nothing selected.
  document.ReplaceProject(std::move(snapshot));
  EXPECT_TRUE(view->Project().GetNotifyChanges());
  EXPECT_EQ(view->Project().FileName, "/shows/current.VLP");
  EXPECT_EQ(view->Count(), 3);
  EXPECT_EQ(view->FirstSelected(), -1);
  ExpectInvariants();
  view->SelectCurrent(2);
  // SelectCurrent makes slide 2 both the current slide and the only selected one.
  EXPECT_EQ(view->List().CurrentIndex(), 2);
  EXPECT_EQ(view->SelectedIndexes(), std::vector<int>{2});
}

// A slide whose frame size is not the show's shows in its thumbnail where the replayer puts it: on
// the show's frame, in the project's frame colour.
TEST_F(PrjViewTest, AFrameThumbnailPlacesTheSlideInTheShowsFrame) {
  vl::browsers::ThumbnailSettings& settings = vl::browsers::Thumbnails();
  const bool realGraphics = settings.RealGraphicsInFrames;
  // Thumbnails with real graphics are switched on for this test, and the previous value is
  // restored at the end.
  settings.RealGraphicsInFrames = true;
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
  for (const vl::test::FramePlacementCase& c : vl::test::FramePlacementCases()) {
    SCOPED_TRACE(testing::Message() << c.frame.X << "x" << c.frame.Y << " in " << c.show.X << "x"
                                    << c.show.Y);
    auto project = std::make_unique<TPrjDataSaved>();
    // The slide was made at its size, which it keeps when the show's frame size changes after.
    project->SetFrameWidth(c.frame.X);
    project->SetFrameHeight(c.frame.Y);
    project->Settings->ValueByName("FrameColor")->SetColor(0xFF0000);  // 0x00BBGGRR: blue
    auto node = std::make_unique<TFrameNodeData>(project->Settings.get(), true);
    node->SetFrameWidth(c.frame.X);
    node->SetFrameHeight(c.frame.Y);
    auto* background = dynamic_cast<TVLImageObject*>(node->GetObject(0));
    ASSERT_NE(background, nullptr);
    background->SetBkgColor(0x0000FF);  // red
    background->SetSolid(true);
    project->AddNode(std::move(node));
    // The show's frame size is set only after the node has been added, so the node keeps the size
    // it was made at.
    project->SetFrameWidth(c.show.X);
    project->SetFrameHeight(c.show.Y);
    document.ReplaceProject(std::move(project));
    FinishThumbnails();
    const QImage thumbnail = view->View(0).Thumbnail().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(thumbnail.isNull());
    // The thumbnail covers the larger of the show's and the slide's size on each axis. `scale`
    // turns those units into thumbnail pixels; for example, a 160-pixel-wide thumbnail of a
    // 1024-wide area has a scale of 0.15625.
    const vl::Point area{std::max(c.show.X, c.frame.X), std::max(c.show.Y, c.frame.Y)};
    const double scale = double(thumbnail.width()) / area.X;
    EXPECT_NEAR(thumbnail.height(), area.Y * scale, 1.0);
    // Samples the thumbnail at a point given in area units, clamped to stay inside the image.
    const auto at = [&](double x, double y) {
      return thumbnail.pixel(std::clamp(int(x * scale), 0, thumbnail.width() - 1),
                             std::clamp(int(y * scale), 0, thumbnail.height() - 1));
    };
    const double midX = (c.place.Left + c.place.Right) / 2.0, midY = (c.place.Top + c.place.Bottom) / 2.0;
    EXPECT_EQ(at(midX, midY), red);
    // The slide's corners are sampled 8 thumbnail pixels inside, converted back to area units by
    // dividing by scale.
    EXPECT_EQ(at(c.place.Left + 8 / scale, c.place.Top + 8 / scale), red);
    EXPECT_EQ(at(c.place.Right - 8 / scale, c.place.Bottom - 8 / scale), red);
    // Only when the slide is inset on that axis is there a margin, and the middle of each margin
    // must show the project's frame colour.
    if (c.place.Left > 0) {
      EXPECT_EQ(at(c.place.Left / 2.0, midY), blue);
      EXPECT_EQ(at((c.place.Right + area.X) / 2.0, midY), blue);
    }
    if (c.place.Top > 0) {
      EXPECT_EQ(at(midX, c.place.Top / 2.0), blue);
      EXPECT_EQ(at(midX, (c.place.Bottom + area.Y) / 2.0), blue);
    }
  }
  settings.RealGraphicsInFrames = realGraphics;
}

// A complex slide's thumbnail shows its rendered objects at the view's size, and the objects let their
// pictures go once it is made: a strip of thousands of slides must not hold every slide's pictures.
TEST_F(PrjViewTest, FrameThumbnailsLeaveNoObjectRendered) {
  vl::browsers::ThumbnailSettings& settings = vl::browsers::Thumbnails();
  const bool realGraphics = settings.RealGraphicsInFrames;
  settings.RealGraphicsInFrames = true;
  const fs::path picture = folder / "background.bmp";
  vl::test::WriteBmp(picture, 64, 48);
  auto project = std::make_unique<TPrjDataSaved>();
  for (int i = 0; i < 3; ++i) {
    auto node = std::make_unique<TFrameNodeData>(project->Settings.get(), true);
    node->SetMediaFilePath(picture.string());
    // Adds a text object after object 1, which gives three objects: background, border and text.
    node->AddObject(TVLObject::TypeText, node->GetObject(1));
    project->AddNode(std::move(node));
  }
  document.ReplaceProject(std::move(project));
  ASSERT_EQ(view->Count(), 3);
  FinishThumbnails();
  // The Level of each object of slide i; the list is empty if the node is not a frame.
  const auto levels = [this](int i) {
    auto* frame = dynamic_cast<TFrameNodeData*>(view->Project().GetItem(i));
    std::vector<int> found;
    for (int j = 0; frame != nullptr && j < frame->Objects().Count(); ++j)
      found.push_back(frame->GetObject(j)->Level);
    return found;
  };
  for (int i = 0; i < 3; ++i) {
    // Made at the view's size, not the frame's.
    const QImage& thumbnail = view->View(i).Thumbnail();
    EXPECT_FALSE(thumbnail.isNull()) << i;
    // The thumbnail is no larger than its view.
    EXPECT_LE(thumbnail.width(), view->View(i).width()) << i;
    EXPECT_LE(thumbnail.height(), view->View(i).height()) << i;
    EXPECT_EQ(levels(i), std::vector<int>(3, 0)) << i;  // background, border and the text
  }
  // A frame shown somewhere (prepared) keeps what it shows when its thumbnail is made again.
  auto* shown = dynamic_cast<TFrameNodeData*>(view->Project().GetItem(1));
  vl::Bitmap32 canvas(shown->GetFrameWidth(), shown->GetFrameHeight());
  // Preparing a frame for display raises its objects' levels. Remaking its thumbnail must leave
  // those levels as they are, and Unprepare releases them afterwards.
  shown->Prepare(canvas, 2);
  const std::vector<int> prepared = levels(1);
  ASSERT_NE(prepared, std::vector<int>(3, 0));
  view->View(1).RefreshThumbnail();
  EXPECT_EQ(levels(1), prepared);
  shown->Unprepare();
  settings.RealGraphicsInFrames = realGraphics;
}

// A project put in place shows placeholders at once; the idle passes then make every thumbnail, the
// same pictures as made at once, and count down what is left as they go.
TEST_F(PrjViewTest, AProjectShowsPlaceholdersAndItsThumbnailsComeInIdlePasses) {
  vl::browsers::ThumbnailSettings& settings = vl::browsers::Thumbnails();
  const bool realGraphics = settings.RealGraphicsInFrames;
  settings.RealGraphicsInFrames = true;
  const fs::path picture = folder / "slide.jpg";
  vl::test::WriteJpeg(picture, 200, 150, 0xFF40A060u);
  const fs::path other = folder / "small.bmp";
  vl::test::WriteBmp(other, 64, 48, 0xFFC03020u);
  auto project = std::make_unique<TPrjDataSaved>();
  constexpr int kSlides = 12;
  for (int i = 0; i < kSlides; ++i) {
    // Every third slide (2, 5, 8, 11) is a plain picture node; the other eight are frames with a
    // text object.
    if (i % 3 == 2) {
      project->AddNode(TVLNodeData::ProduceNodeData(other.string(), project->Settings.get(), project.get()));
      continue;
    }
    auto node = std::make_unique<TFrameNodeData>(project->Settings.get(), true);
    node->SetMediaFilePath(picture.string());
    node->AddObject(TVLObject::TypeText, node->GetObject(1));
    project->AddNode(std::move(node));
  }
  std::vector<int> counted;
  // Records every value the countdown reports, so the test can check it starts at 12, ends at 0
  // and never goes up.
  view->OnThumbnailsLeft = [&](int left) { counted.push_back(left); };
  int kicks = 0;
  // Counts the requests the view makes to have idle passes run.
  view->OnIdleWorkPending = [&] { ++kicks; };
  document.ReplaceProject(std::move(project));
  ASSERT_EQ(view->Count(), kSlides);
  ExpectInvariants();
  // ReplaceProject makes no thumbnail itself. All 12 are pending, and each view shows a
  // placeholder, so its thumbnail is null.
  EXPECT_EQ(view->ThumbnailsLeft(), kSlides);
  EXPECT_GT(kicks, 0);
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.front(), kSlides);
  for (int i = 0; i < kSlides; ++i) EXPECT_TRUE(view->View(i).Thumbnail().isNull()) << i;

  FinishThumbnails();
  EXPECT_EQ(counted.back(), 0);
  // A non-increasing countdown reads as ascending when taken in reverse.
  EXPECT_TRUE(std::is_sorted(counted.rbegin(), counted.rend()));
  for (int i = 0; i < kSlides; ++i) {
    const QImage deferred = view->View(i).Thumbnail();
    ASSERT_FALSE(deferred.isNull()) << i;
    // The thumbnail made at once, as a slide added alone gets it.
    view->View(i).RefreshThumbnail();
    EXPECT_EQ(deferred.convertToFormat(QImage::Format_ARGB32),
              view->View(i).Thumbnail().convertToFormat(QImage::Format_ARGB32))
        << i;
  }
  settings.RealGraphicsInFrames = realGraphics;
}

// Slides deleted, or a project replaced, while thumbnails are on their way: the rest still get theirs
// and nothing is made for views that went.
TEST_F(PrjViewTest, ThumbnailsOnTheirWayLeaveWithTheirSlides) {
  const fs::path picture = folder / "slide.bmp";
  vl::test::WriteBmp(picture, 64, 48);
  auto project = std::make_unique<TPrjDataSaved>();
  for (int i = 0; i < 6; ++i)
    project->AddNode(TVLNodeData::ProduceNodeData(picture.string(), project->Settings.get(), project.get()));
  document.ReplaceProject(std::move(project));
  // After one pass the workers hold every picture. Slides 0 and 3 are then deleted while their
  // thumbnails are still being made, which leaves 4 slides.
  view->IdleStep();  // the pictures are with the workers now
  view->SelectCurrent(0);
  view->List().SelectItem(3, false, Qt::NoModifier, false);
  view->DeleteSelected(false);
  ASSERT_EQ(view->Count(), 4);
  FinishThumbnails();
  for (int i = 0; i < view->Count(); ++i) EXPECT_FALSE(view->View(i).Thumbnail().isNull()) << i;
  ExpectInvariants();

  auto next = std::make_unique<TPrjDataSaved>();
  next->AddNode(TVLNodeData::ProduceNodeData(picture.string(), next->Settings.get(), next.get()));
  document.ReplaceProject(std::move(next));
  // The new project's single slide restarts the count at 1.
  EXPECT_EQ(view->ThumbnailsLeft(), 1);
  FinishThumbnails();
  EXPECT_FALSE(view->View(0).Thumbnail().isNull());
}

// Records what the model asks of the picture source beneath the strip's.
class CountingPictureSource : public vl::ObjectPictureSource {
 public:
  CountingPictureSource() : previous_(vl::InstallPictureSource(this)) {}
  ~CountingPictureSource() override { vl::InstallPictureSource(previous_); }
  vl::Bitmap32 LoadPicture(const std::string& fileName) override {
    ++wholeLoads;
    return vl::ObjectPictureSource::LoadPicture(fileName);
  }
  vl::PictureToShow LoadPictureToShow(const std::string& fileName, int boxWidth, int boxHeight) override {
    boxes.emplace_back(boxWidth, boxHeight);
    return {vl::Bitmap32(boxWidth, boxHeight, 0xFF20A040u), {0, 0}};
  }
  int wholeLoads = 0;
  std::vector<QSize> boxes;

 private:
  // The picture source that was installed before this one; the destructor reinstalls it.
  vl::ObjectPictureSource* previous_;
};

// The complex slides of a project decode the picture they share once for the whole run (on the
// workers), and at the size their thumbnails show it, not the frame's; nothing is loaded whole.
TEST_F(PrjViewTest, ComplexSlidesDecodeASharedPictureOnceAtTheThumbnailsSize) {
  vl::browsers::ThumbnailSettings& settings = vl::browsers::Thumbnails();
  const bool realGraphics = settings.RealGraphicsInFrames;
  settings.RealGraphicsInFrames = true;
  const fs::path picture = folder / "shared.jpg";
  vl::test::WriteJpeg(picture, 1920, 1280);
  auto project = std::make_unique<TPrjDataSaved>();
  constexpr int kSlides = 8;
  for (int i = 0; i < kSlides; ++i) {
    auto node = std::make_unique<TFrameNodeData>(project->Settings.get(), true);
    node->SetFrameWidth(1920);
    node->SetFrameHeight(1280);
    node->SetMediaFilePath(picture.string());
    // Every frame has the same size as the 1920x1280 picture and uses it. Layout runs on each
    // before the project is put in place.
    node->Layout();
    project->AddNode(std::move(node));
  }
  // Installed after the nodes are built, so it counts only what the thumbnails ask for.
  CountingPictureSource counting;
  std::mutex decodedGuard;
  std::vector<QSize> decoded;  // what each decode kept at most: the box at the thumbnail's scale
  bool decodedHere = false;
  // The real decode is kept here so it can be restored right after the thumbnails are made.
  const auto decode = settings.MakeFramePicture;
  const std::thread::id mainThread = std::this_thread::get_id();
  // Fake decode. It keeps the box at the thumbnail scale, rounded up; for example, a 1920x1280 box
  // at scale 0.0625 gives 120x80. The workers may call it at the same time, so the records are
  // guarded. It also notes whether the main thread ever called it.
  settings.MakeFramePicture = [&](const vl::browsers::TFramePictureKey& key) {
    const QSize small(static_cast<int>(std::ceil(key.Box.width() * key.Scale)),
                      static_cast<int>(std::ceil(key.Box.height() * key.Scale)));
    const std::lock_guard<std::mutex> lock(decodedGuard);
    decoded.push_back(small);
    decodedHere = decodedHere || std::this_thread::get_id() == mainThread;
    return vl::browsers::TFramePicture{
        {vl::Bitmap32(small.width(), small.height(), 0xFF20A040u), {key.Box.width(), key.Box.height()}},
        false,
        {}};
  };
  document.ReplaceProject(std::move(project));
  FinishThumbnails();
  settings.MakeFramePicture = decode;
  EXPECT_EQ(counting.wholeLoads, 0);
  EXPECT_TRUE(counting.boxes.empty());
  // The eight slides share one picture, so there must be exactly one decode for the run.
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_FALSE(decodedHere);  // the workers decode it
  const QSize shown = view->View(0).size();
  // The extra pixel allows for the rounding up in the fake decode.
  EXPECT_LE(decoded[0].width(), shown.width() + 1);
  EXPECT_LE(decoded[0].height(), shown.height() + 1);
  for (int i = 0; i < kSlides; ++i) {
    const QImage thumbnail = view->View(i).Thumbnail().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(thumbnail.isNull()) << i;
    // The centre shows the colour of the fake decode's bitmap.
    EXPECT_EQ(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2), qRgb(0x20, 0xA0, 0x40)) << i;
  }
  settings.RealGraphicsInFrames = realGraphics;
}

TEST_F(PrjViewTest, DeletingSelectedSlidesKeepsViewsArrowsAndNodesTogether) {
  const std::vector<std::string> files = AddPictures(5);
  view->List().SelectItem(1, true, Qt::NoModifier, false);
  view->List().SelectItem(3, false, Qt::NoModifier, false);
  // Both selected slides are pictures, so the selection's kind is KindImage.
  EXPECT_EQ(view->SelectionKind(), TVLNodeData::KindImage);
  EXPECT_EQ(view->SelectedCount(), 2);
  view->DeleteSelected(false);
  ASSERT_EQ(view->Count(), 3);
  EXPECT_EQ(Media(0), files[0]);
  EXPECT_EQ(Media(1), files[2]);
  EXPECT_EQ(Media(2), files[4]);
  // Deleting slides removes them from the strip but leaves their files on disk.
  EXPECT_TRUE(fs::exists(files[1]));
  ExpectInvariants();
}

TEST_F(PrjViewTest, NewNodesGoAfterTheCurrentSlideAndOpenTheirEditor) {
  AddPictures(2);
  int edits = 0;
  // Counts how often the slide editor is opened and returns false. The hook is cleared at the end
  // because NodeViewActions() outlives this test.
  NodeViewActions().EditSlide = [&edits](TVLNodeData&) {
    ++edits;
    return false;
  };
  view->SelectCurrent(0);
  // With slide 0 current, the new slide goes at 1 and opens the editor.
  EXPECT_EQ(view->InsertNewNode(TVLNodeData::KindSlide), 1);
  EXPECT_EQ(view->Project().GetItem(1)->GetKind(), TVLNodeData::KindSlide);
  EXPECT_EQ(edits, 1);
  // A menu goes after the new current slide, at 2, without opening the editor, and it becomes the
  // only selected item.
  EXPECT_EQ(view->InsertNewNode(TVLNodeData::KindMenu), 2);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(view->SelectedIndexes(), std::vector<int>{2});
  NodeViewActions().EditSlide = nullptr;
  ExpectInvariants();
}

// The browser's selected files go in as slides at the position, selected (the window's command marks
// them used in the browser).
TEST_F(PrjViewTest, FilesBecomeSlidesAtThePositionAndAreSelected) {
  AddPictures(2);
  std::vector<std::string> files;
  for (int i = 0; i < 2; ++i) {
    files.push_back((folder / ("b" + std::to_string(i) + ".bmp")).string());
    vl::test::WriteBmp(files.back(), 8, 8);
  }
  // AddFiles returns the number of slides it added. The two files go in at 1 and 2, before the
  // slide that was at 1, and are selected.
  EXPECT_EQ(view->AddFiles(files, 1), 2);
  EXPECT_EQ(Media(1), files[0]);
  EXPECT_EQ(Media(2), files[1]);
  EXPECT_EQ(view->SelectedIndexes(), (std::vector<int>{1, 2}));
  ExpectInvariants();
}

TEST_F(PrjViewTest, DragDataCarriesTheSelectedSlidesFiles) {
  const std::vector<std::string> files = AddPictures(3);
  view->List().SelectItem(0, true, Qt::NoModifier, false);
  view->List().SelectItem(2, false, Qt::NoModifier, false);
  // The URLs follow strip order. The data also carries the strip's own move format, which is what
  // makes a drop within the strip a move.
  std::unique_ptr<QMimeData> data(view->List().CreateDragData(2));
  ASSERT_EQ(data->urls().size(), 2);
  EXPECT_EQ(data->urls()[0].toLocalFile().toStdString(), files[0]);
  EXPECT_EQ(data->urls()[1].toLocalFile().toStdString(), files[2]);
  EXPECT_TRUE(data->hasFormat(TPrjListView::MoveMimeType()));
}

}  // namespace
