// A larger thumbnail size chosen in Preferences shows every picture of the Files tab at that size,
// also the pictures whose smaller thumbnail the cache already holds.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <filesystem>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/StartUp_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/ThumbnailCache.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/OptionsF_VL.h"

namespace fs = std::filesystem;

namespace {

// Answers the Preferences dialog as soon as it shows: a click on the thumbnail size's radio button
// with the caption, then on OK.
class ChooseThumbnailSize : public QObject {
 public:
  explicit ChooseThumbnailSize(QString caption) : caption_(std::move(caption)) {
    qApp->installEventFilter(this);
  }
  ~ChooseThumbnailSize() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* form = dynamic_cast<TOptionsForm*>(watched)) {
        QMetaObject::invokeMethod(
            form,
            [this, form] {
              for (QAbstractButton* size : form->ThumbnailSizeRadioGroup->findChildren<QAbstractButton*>())
                if (size->text() == caption_) {
                  size->click();
                  ++chosen;
                }
              form->OKButton->click();
            },
            Qt::QueuedConnection);
      }
    return false;
  }
  int chosen = 0;

 private:
  QString caption_;
};

bool Mostly(const QImage& picture, QRgb colour) {
  return !picture.isNull() && picture.pixel(picture.width() / 2, picture.height() / 2) == colour;
}

TEST(LargeThumbnails, ACachedSmallThumbnailIsMadeAgainAtTheLargeSize) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  const fs::path folder = vl::test::MakeTempDir("camera");
  const fs::path photo = folder / "photo.png";
  QImage picture(800, 600, QImage::Format_RGB32);
  picture.fill(qRgb(200, 30, 30));
  ASSERT_TRUE(picture.save(QString::fromStdString(photo.string()), "PNG"));

  std::unique_ptr<TEditorSession> session = StartEditor();
  TMainForm& form = session->MainForm();
  // The thumbnail the cache kept when the size was Small: 160 x 120, in a colour of its own, so the
  // picture tells where a thumbnail came from.
  const vl::browsers::TThumbnailCache cache(vl::browsers::Thumbnails().EffectiveCacheFolder());
  QImage small(160, 120, QImage::Format_RGB32);
  small.fill(qRgb(30, 200, 30));
  cache.Save(photo.string(), vl::browsers::ReadFileStamp(photo.string()), small);
  const std::string cacheFile = cache.PathOf(photo.string(), vl::browsers::ReadFileStamp(photo.string()));
  ASSERT_TRUE(fs::exists(cacheFile));

  TFilesView& files = *form.FilesView;
  ASSERT_TRUE(form.GoToFolder(folder.string()));
  const auto ready = [&] {
    return files.Folder() == folder.string() && files.Count() == 1 && !files.IdleWorkActive() &&
           !files.Items(0)->Thumbnail().isNull();
  };
  ASSERT_TRUE(vl::test::ServeUntil(ready));
  ASSERT_TRUE(Mostly(files.Items(0)->Thumbnail(), qRgb(30, 200, 30)))
      << "the Small size shows the cached one";

  ChooseThumbnailSize large("&Large");
  form.Actions->Action(TCommandId::Preferences)->trigger();
  ASSERT_EQ(large.chosen, 1);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return ready() && files.Items(0)->width() == 320; }));
  const QImage shown = files.Items(0)->Thumbnail();
  EXPECT_EQ(shown.size(), QSize(320, 240));
  EXPECT_TRUE(Mostly(shown, qRgb(200, 30, 30))) << "made again from the picture";
  EXPECT_TRUE(dialogs->Recorded().empty());
}

}  // namespace
