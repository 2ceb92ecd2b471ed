// Icon views: how they paint, how pictures become thumbnails, how clicks select, and what "Open"
// hands to the desktop.
#include "editor/browsers/NodeIconView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <filesystem>
#include <memory>

#include "BrowserTestSupport.h"
#include "DamagedPictures.h"
#include "RecordingLauncher.h"
#include "TestEnvironment.h"
#include "editor/browsers/BrowseViewScrollBox.h"
#include "editor/browsers/DesktopOpen.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/NodeData_Prj.h"
#include "pool/ShellLauncher.h"

namespace {

namespace fs = std::filesystem;
using vl::browsers::IconStyle;

// node.release() takes the node out of its smart pointer, so it is no longer freed here; only the
// view that CreateNodeIconView returns is held by the caller.
std::unique_ptr<TVLNodeIconView> MenuView() {
  auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, TDefaultPrjProperties::GetInstance(), nullptr);
  return std::unique_ptr<TVLNodeIconView>(CreateNodeIconView(node.release(), nullptr, true));
}

// Each case gives the colours expected at four pixels: the outer frame's top-left (0,0), the inner
// frame's top-left (1,1), the outer bottom-right (159,119) and the background inside the frame
// (3,3). The colours are read from the application palette when the test runs, so the table holds
// under any palette, except the fixed white and black of the flat style.
TEST(IconView, PaintStylePixelTable) {
  vl::test::ThumbnailRig rig;
  const QPalette pal = QApplication::palette();
  const auto c = [&pal](QPalette::ColorRole role) { return pal.color(role); };
  struct Case {
    IconStyle style;
    bool selected;
    QColor outerTopLeft, innerTopLeft, outerBottomRight, background;
  } cases[] = {
      {IconStyle::Flat, false, c(QPalette::Mid), c(QPalette::Light), c(QPalette::Light), Qt::white},
      {IconStyle::Flat, true, Qt::black, Qt::black, Qt::black, Qt::black},
      {IconStyle::Scratched, false, c(QPalette::Mid), c(QPalette::Light), c(QPalette::Light),
       c(QPalette::Button)},
      {IconStyle::Scratched, true, c(QPalette::Mid), c(QPalette::Shadow), c(QPalette::Light),
       c(QPalette::Button)},
      {IconStyle::ThreeD, false, c(QPalette::Midlight), c(QPalette::Light), c(QPalette::Shadow),
       c(QPalette::Button)},
      {IconStyle::ThreeD, true, c(QPalette::Mid), c(QPalette::Shadow), c(QPalette::Light),
       c(QPalette::Button)},
      {IconStyle::None, false, c(QPalette::Base), c(QPalette::Base), c(QPalette::Base), c(QPalette::Base)},
      {IconStyle::None, true, c(QPalette::Base), c(QPalette::Base), c(QPalette::Base), c(QPalette::Base)},
  };
  // Thumbnails().Style is one shared setting, so each case sets it anew, then makes a fresh view
  // so the last case's selection does not carry over.
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(k.style) << " selected " << k.selected);
    vl::browsers::Thumbnails().Style = k.style;
    auto view = MenuView();
    view->SetSelected(k.selected);
    // The pixel positions below assume this size: 159,119 is the last pixel in each direction.
    ASSERT_EQ(view->size(), QSize(160, 120));
    const QImage shot = view->grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), k.outerTopLeft.rgb());
    EXPECT_EQ(shot.pixel(1, 1), k.innerTopLeft.rgb());
    EXPECT_EQ(shot.pixel(159, 119), k.outerBottomRight.rgb());
    EXPECT_EQ(shot.pixel(3, 3), k.background.rgb());
    // The built-in picture sits centred over the caption line.
    const QRect picture = view->Layout().Picture;
    // The built-in menu picture is 91 x 90, and its top-left pixel is white in every style, even
    // the selected flat one whose background is black.
    EXPECT_EQ(picture.size(), QSize(91, 90));
    EXPECT_EQ(shot.pixel(picture.topLeft()), QColor(Qt::white).rgb());
  }
}

// Pictures up to 156 x 116 fit inside the 2-pixel frame of a 160 x 120 view and are kept as they
// are. A larger one is fitted to the whole view with its shape kept, e.g. 157 x 116 is limited by
// width: 116 * 160 / 157 = 118.2, so 160 x 118. A picture smaller than its full size, as a JPEG
// decoded at a fraction, is marked scaled even when it fits.
TEST(IconView, ThumbnailFitTable) {
  struct Case {
    QSize picture, full, fitted;
    bool scaled;
  } cases[] = {
      {{156, 116}, {156, 116}, {156, 116}, false},  // fits inside the 2-pixel frame: one-to-one
      {{157, 116}, {157, 116}, {160, 118}, true},   // one pixel too wide: fitted into the whole view
      {{156, 117}, {156, 117}, {160, 120}, true},   // one pixel too tall: fitted as well
      {{100, 75}, {800, 600}, {100, 75}, true},     // a JPEG decoded at 1/8 fits yet counts as scaled
      {{640, 480}, {640, 480}, {160, 120}, true},
  };
  for (const Case& c : cases) {
    const auto fit = vl::browsers::FitThumbnail(c.picture, c.full, {160, 120});
    EXPECT_EQ(fit.Size, c.fitted) << c.picture.width() << "x" << c.picture.height();
    EXPECT_EQ(fit.Scaled, c.scaled) << c.picture.width() << "x" << c.picture.height();
  }
}

// The same rule as the table, reached through MakeThumbnail on real files: one pixel of width
// decides between one-to-one and fitted.
TEST(IconView, PicturesOfOneToOneSizeAndOneLarger) {
  vl::test::ThumbnailRig rig;
  const fs::path dir = vl::test::MakeTempDir("pics");
  vl::test::WriteBmp(dir / "exact.bmp", 156, 116);
  vl::test::WriteBmp(dir / "wider.bmp", 157, 116);
  const auto exact = vl::browsers::MakeThumbnail((dir / "exact.bmp").string(), {160, 120});
  EXPECT_EQ(exact.Picture.size(), QSize(156, 116));
  EXPECT_FALSE(exact.Scaled);
  const auto wider = vl::browsers::MakeThumbnail((dir / "wider.bmp").string(), {160, 120});
  EXPECT_EQ(wider.Picture.size(), QSize(160, 118));
  EXPECT_TRUE(wider.Scaled);
}

// A failed decode still yields a picture, the error picture, so the view always has something to
// show; Failed tells the two apart.
TEST(IconView, AnUndecodablePictureShowsTheErrorPicture) {
  vl::test::ThumbnailRig rig;
  const fs::path bad = vl::test::MakeTempDir("pics") / "bad.png";
  vl::test::WriteFileBytes(bad, "not a picture at all");
  const auto made = vl::browsers::MakeThumbnail(bad.string(), {160, 120});
  EXPECT_TRUE(made.Failed);
  EXPECT_FALSE(made.Picture.isNull());
}

// The three formats are cut short in their own ways; each must end as a failure, not as a partial
// picture.
TEST(IconView, APictureCutShortShowsTheErrorPicture) {
  vl::test::ThumbnailRig rig;
  const fs::path dir = vl::test::MakeTempDir("pics");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut.jpg", vl::test::CutShort(vl::test::BusyJpeg())},
      {"cut.png", vl::test::CutShort(vl::test::BusyPng())},
      {"cut.bmp", vl::test::CutShortBmp()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vl::test::WriteFileBytes(dir / c.name, c.bytes);
    const auto made = vl::browsers::MakeThumbnail((dir / c.name).string(), {160, 120});
    EXPECT_TRUE(made.Failed);
    EXPECT_FALSE(made.Picture.isNull());
    // The error picture, not the picture the header claims.
    EXPECT_LE(made.Picture.width(), 160);
  }
}

// In the shown cases, sides from 16 to 1024 are kept as given, and when either side is outside
// that range, including zero and negative, the whole pair becomes 160 x 120.
TEST(IconView, StoredThumbnailSizeTable) {
  struct Case {
    int w, h;
    QSize size;
  } cases[] = {{160, 120, {160, 120}}, {16, 16, {16, 16}},      {1024, 1024, {1024, 1024}},
               {15, 120, {160, 120}},  {320, 1025, {160, 120}}, {0, 0, {160, 120}},
               {-5, 240, {160, 120}},  {320, 240, {320, 240}}};
  for (const Case& c : cases)
    EXPECT_EQ(vl::browsers::ClampedThumbnailSize(c.w, c.h), c.size) << c.w << "x" << c.h;
}

// Press then release at (20,20) in the widget: the press reports the left button held, the release
// reports no button held, matching a real click.
void Click(QWidget& widget, Qt::KeyboardModifiers modifiers) {
  const QPointF at(20, 20);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    modifiers);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      modifiers);
  QApplication::sendEvent(&widget, &release);
}

// Plain click selects one item and makes it current; Shift extends from the current item (0 to 2
// gives 1110); Ctrl toggles one item (1 off gives 1010, 3 on gives 1011 and makes 3 current); a
// plain click then clears every other item.
TEST(IconView, ClicksSelectInTheList) {
  vl::test::ThumbnailRig rig;
  TVL_BrowseViewScrollBox list;
  list.resize(400, 300);
  for (int i = 0; i < 4; ++i)
    list.AddNode(
        TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, TDefaultPrjProperties::GetInstance(), nullptr)
            .release());
  list.show();
  const auto selected = [&list] {
    std::string s;
    // One character per item, '1' for selected, so a whole selection compares as one string.
    for (int i = 0; i < list.Count(); ++i) s += list.Items(i)->Selected() ? '1' : '0';
    return s;
  };
  Click(*list.Items(0), Qt::NoModifier);
  EXPECT_EQ(selected(), "1000");
  EXPECT_EQ(list.CurrentIndex(), 0);
  Click(*list.Items(2), Qt::ShiftModifier);
  EXPECT_EQ(selected(), "1110");
  Click(*list.Items(1), Qt::ControlModifier);
  EXPECT_EQ(selected(), "1010");
  Click(*list.Items(3), Qt::ControlModifier);
  EXPECT_EQ(selected(), "1011");
  EXPECT_EQ(list.CurrentIndex(), 3);
  Click(*list.Items(1), Qt::NoModifier);
  EXPECT_EQ(selected(), "0100");
  // Items sit in the grid: two columns in 400 pixels.
  EXPECT_EQ(list.Items(1)->pos(), QPoint(175, 5));
  EXPECT_EQ(list.Items(2)->pos(), QPoint(5, 135));
}

// A press and release, then the double click a second press brings, at the point.
void DoubleClick(QWidget& widget, QPoint at) {
  const QPointF p(at);
  const QPointF global = widget.mapToGlobal(p);
  QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
  // The second press comes as a double-click event instead of a press, as Qt delivers it, followed
  // by its own release.
  QMouseEvent twice(QEvent::MouseButtonDblClick, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &twice);
  QMouseEvent last(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &last);
}

// Shows the list with one menu item, and returns the item's view.
TVLNodeIconView& ShowOneMenu(TVL_BrowseViewScrollBox& list) {
  list.resize(400, 300);
  list.AddNode(TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, TDefaultPrjProperties::GetInstance(), nullptr)
                   .release());
  list.show();
  return *list.Items(0);
}

// Where the double click lands decides the action: three pixels above the bottom edge is on the
// caption and asks for the settings only; a third of the way down is on the picture and calls only
// the view's own OnDoubleClick.
TEST(IconView, ADoubleClickOnTheCaptionAsksForTheSettingsElsewhereItViews) {
  vl::test::ThumbnailRig rig;
  TVL_BrowseViewScrollBox list;
  TVLNodeIconView& view = ShowOneMenu(list);
  int settings = 0, views = 0;
  // NodeViewActions() is shared by every test, so its EditSettings hook is saved here and restored
  // at the end.
  const auto saved = NodeViewActions().EditSettings;
  NodeViewActions().EditSettings = [&](TVLNodeIconView& asked) {
    EXPECT_EQ(&asked, &view);
    ++settings;
  };
  view.OnDoubleClick = [&](TVLNodeIconView&) { ++views; };
  DoubleClick(view, QPoint(view.width() / 2, view.height() - 3));
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(views, 0);
  DoubleClick(view, QPoint(view.width() / 2, view.height() / 3));
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(views, 1);
  NodeViewActions().EditSettings = saved;
}

// The handlers are set on the list only after the item was added, and still reach that item: both
// its double click and NotifyChanged report the same view.
TEST(IconView, TheListsHandlersSetAfterAnItemCameGetItsDoubleClickAndChange) {
  vl::test::ThumbnailRig rig;
  TVL_BrowseViewScrollBox list;
  TVLNodeIconView& view = ShowOneMenu(list);
  TVLNodeIconView* clicked = nullptr;
  TVLNodeIconView* changed = nullptr;
  list.OnItemDoubleClick = [&](TVLNodeIconView& item) { clicked = &item; };
  list.OnThumbnailChanged = [&](TVLNodeIconView& item) { changed = &item; };
  DoubleClick(view, QPoint(view.width() / 2, view.height() / 3));
  view.NotifyChanged();
  EXPECT_EQ(clicked, &view);
  EXPECT_EQ(changed, &view);
}

using vl::test::RecordingLauncher;

// Only an existing regular file of a known picture type reaches the launcher, and the extension is
// matched regardless of case. A script, a .desktop file, a directory named like a JPEG, a missing
// file and a relative path return false and open nothing.
TEST(DesktopOpen, OnlyRegularFilesOfKnownTypesAsFileUrls) {
  std::vector<std::string> opened;
  vl::InstallLauncher(std::make_unique<RecordingLauncher>(opened));
  const fs::path dir = vl::test::MakeTempDir("open");
  vl::test::WriteBmp(dir / "a b#1.JPG", 4, 4);
  vl::test::WriteFileBytes(dir / "run.sh", "#!/bin/sh\n");
  vl::test::WriteFileBytes(dir / "x.desktop", "[Desktop Entry]\n");
  fs::create_directories(dir / "folder.jpg");
  const std::string base = "file://" + dir.string();
  struct Case {
    std::string path;
    bool opens;
  } cases[] = {
      {(dir / "a b#1.JPG").string(), true},    {(dir / "run.sh").string(), false},
      {(dir / "x.desktop").string(), false},   {(dir / "folder.jpg").string(), false},
      {(dir / "missing.jpg").string(), false}, {"relative.jpg", false},
  };
  for (const Case& c : cases) EXPECT_EQ(vl::browsers::OpenWithDesktop(c.path), c.opens) << c.path;
  ASSERT_EQ(opened.size(), 1u);
  // In the URL the space becomes %20 and '#' becomes %23, so the name is not cut at what would
  // read as a fragment.
  EXPECT_EQ(opened[0], base + "/a%20b%231.JPG");
  // The recording launcher writes into opened, a local vector; it is replaced before that vector
  // goes out of scope.
  vl::InstallLauncher(nullptr);
}

}  // namespace

namespace {

// With the preference on, a view shows the desktop's icon for its file until a thumbnail arrives;
// off (no hook), or for a view without a file, nothing is asked.
TEST(IconView, TheAssociatedIconPreferenceShowsTheDesktopsIconForTheFile) {
  vl::test::ThumbnailRig rig;
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::magenta);
  std::vector<std::string> asked;
  for (const bool on : {false, true}) {
    // The hook is cleared on each turn, so the first turn runs with no hook at all and the second
    // with a fresh one.
    vl::browsers::Thumbnails().AssociatedIcon = nullptr;
    if (on)
      vl::browsers::Thumbnails().AssociatedIcon = [&](const std::string& path) {
        asked.push_back(path);
        return icon;
      };
    const std::unique_ptr<TVLNodeIconView> withFile = MenuView(), withoutFile = MenuView();
    withFile->SetFileInfo("/pictures/song.wav");
    withoutFile->SetFileInfo("");
    // Only with the hook set does the view with a file show the desktop's icon; the view without a
    // file never does.
    EXPECT_EQ(withFile->Thumbnail() == icon, on);
    EXPECT_TRUE(withoutFile->Thumbnail() != icon);
  }
  // One request over both turns: none with the hook off, none for the view without a file, and a
  // single one for the view with a file.
  EXPECT_EQ(asked, std::vector<std::string>{"/pictures/song.wav"});
}

}  // namespace
