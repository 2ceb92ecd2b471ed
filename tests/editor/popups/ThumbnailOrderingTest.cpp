// View > "Thumbnail Ordering": each item sorts the Files browser by its key, "None" waits for the
// next rebuild, and the choice comes back in the next run.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <filesystem>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/StartUp_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/ThumbnailOrdering_VL.h"
#include "pool/UserStore.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

struct FileCase {
  const char* name;
  const char* format;
  int size;        // bytes, padded past the picture
  int ageSeconds;  // how long ago it was last written
};

// Names, numbers, extensions, sizes and dates that each give another order.
const FileCase kFiles[] = {
    {"a10.bmp", "BMP", 20000, 200},
    {"b1.png", "PNG", 30000, 300},
    {"c2.jpg", "JPG", 10000, 100},
};

// The folder the editor opens on at start-up.
fs::path OrderingFolder() {
  const fs::path dir = vl::test::AppDir() / "Demos" / "About Vellumark";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const FileCase& f : kFiles) {
    const fs::path path = dir / f.name;
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), f.format)) << f.name;
    std::string bytes = vl::test::ReadFileBytes(path);
    EXPECT_LT(static_cast<int>(bytes.size()), f.size) << f.name;
    bytes.resize(static_cast<size_t>(f.size), '\0');
    vl::test::WriteFileBytes(path, bytes);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(f.ageSeconds));
  }
  return dir;
}

Names Shown(const TFilesView& files) {
  Names names;
  for (int i = 0; i < files.Count(); ++i)
    names.push_back(fs::path(files.Items(i)->GetMediaFilePath()).filename().string());
  return names;
}

std::unique_ptr<TEditorSession> StartOn(const fs::path& dir) {
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  std::unique_ptr<TEditorSession> session = StartEditor();
  TFilesView& files = *session->MainForm().FilesView;
  EXPECT_TRUE(vl::test::ServeUntil(
      [&] { return files.Folder() == dir.string() && files.Count() == 3 && !files.IdleWorkActive(); }));
  return session;
}

void ForgetOrdering() {
  vl::UserStore("Software\\kestro\\Vellumark2").WriteInteger("Layout", "ThumbnailOrdering", 1);
}

struct OrderCase {
  const char* item;
  Names order;
};

TEST(ThumbnailOrdering, EachItemSortsTheFilesBrowserByItsKey) {
  ForgetOrdering();
  vl::test::ScopedScriptedDialogs dialogs;
  const fs::path dir = OrderingFolder();
  std::unique_ptr<TEditorSession> session = StartOn(dir);
  TMainForm& form = session->MainForm();
  TFilesView& files = *form.FilesView;
  EXPECT_EQ(Shown(files), (Names{"a10.bmp", "b1.png", "c2.jpg"}));  // by name unless chosen otherwise
  const OrderCase cases[] = {
      {"SortBySizeItem", {"c2.jpg", "a10.bmp", "b1.png"}},
      {"SortByNumberItem", {"b1.png", "c2.jpg", "a10.bmp"}},
      {"SortByExtensionItem", {"a10.bmp", "c2.jpg", "b1.png"}},
      {"SortByModifiedItem", {"b1.png", "a10.bmp", "c2.jpg"}},
      {"SortByNameItem", {"a10.bmp", "b1.png", "c2.jpg"}},
  };
  for (const OrderCase& c : cases) {
    QAction* item = form.ThumbnailOrdering->Menu()->findChild<QAction*>(c.item);
    ASSERT_NE(item, nullptr) << c.item;
    item->trigger();
    EXPECT_TRUE(item->isChecked()) << c.item;
    ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 3 && !files.IdleWorkActive(); }));
    EXPECT_EQ(Shown(files), c.order) << c.item;
  }
}

TEST(ThumbnailOrdering, NoneKeepsTheShownOrderUntilTheNextRebuild) {
  ForgetOrdering();
  vl::test::ScopedScriptedDialogs dialogs;
  const fs::path dir = OrderingFolder();
  std::unique_ptr<TEditorSession> session = StartOn(dir);
  TMainForm& form = session->MainForm();
  TFilesView& files = *form.FilesView;
  form.ThumbnailOrdering->Item(3)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 3 && !files.IdleWorkActive(); }));
  const Names bySize = Shown(files);
  form.ThumbnailOrdering->Item(0)->trigger();
  EXPECT_FALSE(files.IdleWorkActive());
  EXPECT_EQ(Shown(files), bySize);
  EXPECT_EQ(form.ThumbnailOrdering->SortKey(), 0);
}

TEST(ThumbnailOrdering, TheChoiceComesBackInTheNextRun) {
  ForgetOrdering();
  vl::test::ScopedScriptedDialogs dialogs;
  const fs::path dir = OrderingFolder();
  {
    std::unique_ptr<TEditorSession> session = StartOn(dir);
    session->MainForm().ThumbnailOrdering->Item(5)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil(
        [&] { return !session->MainForm().FilesView->IdleWorkActive(); }));  // by Date Modified
    session->MainForm().close();
  }
  std::unique_ptr<TEditorSession> session = StartOn(dir);
  EXPECT_TRUE(session->MainForm().ThumbnailOrdering->Item(5)->isChecked());
  EXPECT_EQ(Shown(*session->MainForm().FilesView), (Names{"b1.png", "a10.bmp", "c2.jpg"}));
}

TEST(ThumbnailOrdering, AStoredValueThatNamesNoItemFallsBackToByName) {
  vl::test::ScopedScriptedDialogs dialogs;
  for (int stored : {-1, 7, 99}) {
    vl::UserStore("Software\\kestro\\Vellumark2").WriteInteger("Layout", "ThumbnailOrdering", stored);
    EXPECT_EQ(StoredThumbnailOrdering(), 1) << stored;
  }
  vl::UserStore("Software\\kestro\\Vellumark2").WriteInteger("Layout", "ThumbnailOrdering", 0);
  EXPECT_EQ(StoredThumbnailOrdering(), 0);
  ForgetOrdering();
}

}  // namespace
