// Publishing with a pool of picture workers: whatever their number, a run writes the same files,
// names the same unread pictures in the walk's order, fails with the same message, steps its
// progress once per picture and stops every worker on cancel.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "JpegFixtures.h"
#include "PublishShow.h"
#include "ResidentMemory.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "platform/picture/DecodeBudget.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"
#include "publish/LinkedPictures_Prj.h"
#include "publish/OutputProgress.h"
#include "publish/PrjVisitorOutput_Prj.h"
#include "publish/UnreadPictures_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::PublishShow;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

// A photo-like JPEG: texture so the codecs do real work, and large enough to be decoded scaled.
void TexturedJpeg(const fs::path& file, int w, int h, int seed) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = qRgb((x / 3 + y + seed) & 0xFF, (x ^ y) & 0xFF, (x * y / 64 + seed) & 0xFF);
  }
  ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "JPG", 90));
}

// Every file below the folder by its relative name, with its bytes; the project file's mentions of
// the folder itself are cut out, as two runs write into two folders.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = ReadFileBytes(entry.path());
    for (std::size_t at = bytes.find(folder.string()); at != std::string::npos;
         at = bytes.find(folder.string()))
      bytes.replace(at, folder.string().size(), "<dest>");
    contents[fs::relative(entry.path(), folder).string()] = std::move(bytes);
  }
  return contents;
}

std::vector<std::string> UnreadFiles(const TPrjVisitorOutput& visitor) {
  std::vector<std::string> files;
  for (const TUnreadPicture& entry : visitor.UnreadPictures.Entries()) files.push_back(entry.File);
  return files;
}

// A show of the pictures a run meets: camera JPEGs decoded scaled, a BMP, a picture on a frame under
// a text the replayer cannot draw, a transparent picture, an unreadable and a missing picture, and a
// picture of automatic size that the walk makes itself; the project's logo is stamped on the slides.
struct MixedShow : PublishShow {
  MixedShow() {
    TexturedJpeg(dir / "photo1.jpg", 1200, 900, 1);
    TexturedJpeg(dir / "photo2.jpg", 900, 1200, 2);
    TexturedJpeg(dir / "photo3.jpg", 640, 480, 3);
    Picture("plain.bmp", 200, 150, 0x3366CC, "BMP");
    Picture("logo.bmp", 24, 16, 0xFF0000, "BMP");
    WriteFileBytes(dir / "broken.jpg", "\xFF\xD8 not really a JPEG");
    project->SetFrameWidth(320);
    project->SetFrameHeight(240);
    project->SetUseMaxSize(true);
    project->SetMaxWidth(320);
    project->SetMaxHeight(240);
    TPropValueList& settings = *project->Settings;
    settings.ValueByName("UseCustomLogo")->SetBool(true);
    settings.ValueByName("LogoImageFileName")->SetString("logo.bmp");
    settings.ValueByName("LogoTransp")->SetInt(30);

    AddImage("photo1.jpg");
    AddImage("broken.jpg");
    TFrameNodeData* frame = AddFrame("photo2.jpg");
    AddText(*frame, "Over the photo", true, 20);
    auto* automatic =
        static_cast<TVLImageObject*>(frame->AddObject(TVLObject::TypeImage, frame->GetObject(0)));
    automatic->SetNormPict_FileName("gone-automatic.bmp");
    automatic->SetVertAutoSize(true);
    AddImage("gone.jpg");
    TFrameNodeData* layered = AddFrame("plain.bmp");
    auto* transparent =
        static_cast<TVLImageObject*>(layered->AddObject(TVLObject::TypeImage, layered->GetObject(0)));
    transparent->SetNormPict_FileName("photo3.jpg");
    transparent->SetTransparent(true);
    transparent->SetLeft(20);
    transparent->SetTop(20);
    transparent->SetWidth(100);
    transparent->SetHeight(80);
    AddImage("photo3.jpg");
    Save();
  }
};

struct Published {
  bool result = false;
  std::map<std::string, std::string> files;
  std::vector<std::string> unread;
};

Published Publish(MixedShow& show, int workers, std::uint8_t colourDepth, std::uint8_t reduction) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  visitor->Settings.ColourDepth = colourDepth;
  visitor->Settings.ColourReduction = reduction;
  visitor->Settings.Format = colourDepth == 0 ? 0 : 2;
  visitor->PictureWorkers = workers;
  Published published;
  published.result = visitor->Run(false);
  published.files = FolderContents(dest);
  published.unread = UnreadFiles(*visitor);
  return published;
}

TEST(PublishWorkers, ManyWorkersWriteWhatOneWorkerWrites) {
  struct Case {
    const char* what;
    std::uint8_t colourDepth;
    std::uint8_t reduction;
    // The unread pictures in the order they were first read.
    std::vector<std::string> unread;
  };
  // The walk reads slide 2's picture, then slide 3's own, then slide 4's; a palette for the show reads
  // the pictures of the picture slides before the walk.
  const Case cases[] = {
      {"true-colour JPEG", 2, 0, {"broken.jpg", "gone-automatic.bmp", "gone.jpg"}},
      {"256 colours, a palette per picture", 0, 0, {"broken.jpg", "gone-automatic.bmp", "gone.jpg"}},
      {"256 colours, one palette for the show", 0, 1, {"broken.jpg", "gone.jpg", "gone-automatic.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixedShow show;
    const Published one = Publish(show, 1, c.colourDepth, c.reduction);
    const Published many = Publish(show, 4, c.colourDepth, c.reduction);

    ASSERT_TRUE(one.result);
    ASSERT_TRUE(many.result);
    ASSERT_GE(one.files.size(), 9u) << "the player, the project and seven pictures at least";
    std::vector<std::string> names, manyNames;
    for (const auto& [name, bytes] : one.files) names.push_back(name);
    for (const auto& [name, bytes] : many.files) manyNames.push_back(name);
    ASSERT_EQ(manyNames, names);
    for (const auto& [name, bytes] : one.files) EXPECT_TRUE(many.files.at(name) == bytes) << name;
    std::vector<std::string> expected;
    for (const std::string& name : c.unread) expected.push_back((show.dir / name).string());
    EXPECT_EQ(one.unread, expected);
    EXPECT_EQ(many.unread, expected);
  }
}

TEST(PublishWorkers, WorkersTogetherStayWithinTheDecodeBudget) {
  vl::picture::TDecodeBudget& budget = vl::picture::TDecodeBudget::Shared();
  const std::int64_t limit = budget.Limit();
  MixedShow show;
  const Published one = Publish(show, 1, 2, 0);
  // Room for the largest photo (1200 x 900 whole, a picture and a working copy) and little more.
  const std::int64_t room = 1200 * 900 * 8 + 1000;
  budget.SetLimit(room);
  budget.ResetHighWater();
  const Published many = Publish(show, 4, 2, 0);
  const std::int64_t highWater = budget.HighWater();
  budget.SetLimit(limit);
  ASSERT_TRUE(many.result);
  EXPECT_EQ(many.files.size(), one.files.size());
  for (const auto& [name, bytes] : one.files)
    EXPECT_TRUE(many.files.count(name) && many.files.at(name) == bytes) << name;
  EXPECT_EQ(many.unread, one.unread);
  // The workers reserved their pictures, and never more than the budget at once.
  EXPECT_GT(highWater, 0);
  EXPECT_LE(highWater, room);
  EXPECT_EQ(budget.Held(), 0);
}

TEST(PublishWorkers, GraphicsProcessingWritesWhatOneWorkerWrites) {
  for (const std::uint8_t format : {std::uint8_t{0}, std::uint8_t{2}}) {
    SCOPED_TRACE(static_cast<int>(format));
    PublishShow show;
    TexturedJpeg(show.dir / "photo.jpg", 1200, 900, 4);
    // Image nodes keep their pictures' alpha: a half-transparent PNG shows whether it stays.
    QImage glass(300, 200, QImage::Format_ARGB32);
    glass.fill(QColor(10, 200, 30, 128));
    glass.save(QString::fromStdString((show.dir / "glass.png").string()), "PNG");
    WriteFileBytes(show.dir / "broken.jpg", "\xFF\xD8 not really a JPEG");
    show.Picture("logo.bmp", 24, 16, 0xFF0000, "BMP");
    show.project->SetUseMaxSize(true);
    show.project->SetMaxWidth(320);
    show.project->SetMaxHeight(240);
    TPropValueList& settings = *show.project->Settings;
    settings.ValueByName("UseCustomLogo")->SetBool(true);
    settings.ValueByName("LogoImageFileName")->SetString("logo.bmp");
    for (const char* picture : {"photo.jpg", "broken.jpg", "glass.png", "gone.jpg", "photo.jpg"})
      show.AddImage(picture);
    show.Save();

    std::vector<std::map<std::string, std::string>> outputs;
    std::vector<std::vector<std::string>> unread;
    for (const int workers : {1, 4}) {
      vl::test::ScopedScriptedDialogs dialogs;
      dialogs->AnswerMessage(vl::ModalResult::OK);
      const fs::path dest = MakeTempDir("dest");
      auto visitor = show.Visitor(TPrjVisitorOutput::PurposeGraphics, dest);
      visitor->Settings.Format = format;
      visitor->PictureWorkers = workers;
      ASSERT_TRUE(visitor->Run(false));
      outputs.push_back(FolderContents(dest));
      unread.push_back(UnreadFiles(*visitor));
    }

    EXPECT_EQ(outputs[0].size(), 6u + PublishShow::StandInLibraries().size())
        << "the player with its libraries and five pictures";
    EXPECT_TRUE(outputs[0] == outputs[1]);
    const std::vector<std::string> expected = {(show.dir / "broken.jpg").string(),
                                               (show.dir / "gone.jpg").string()};
    EXPECT_EQ(unread[0], expected);
    EXPECT_EQ(unread[1], expected);
  }
}

TEST(PublishWorkers, TheFirstRefusedWriteInTheWalkFailsTheRunWithTheSameMessage) {
  std::vector<std::string> messages;
  for (const int workers : {1, 4}) {
    SCOPED_TRACE(workers);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    MixedShow show;
    const fs::path dest = MakeTempDir("dest");
    // A folder where a picture goes: its write is refused.
    fs::create_directories(dest / "Slide003.JPG");
    fs::create_directories(dest / "Slide006.JPG");
    auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
    visitor->PictureWorkers = workers;

    EXPECT_THROW(visitor->Run(false), EAbort);

    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    std::string message = dialogs->MessageTexts()[0];
    EXPECT_NE(message.find((dest / "Slide003.JPG").string()), std::string::npos) << message;
    message.replace(message.find(dest.string()), dest.string().size(), "<dest>");
    messages.push_back(message);
    EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP"));
  }
  EXPECT_EQ(messages[0], messages[1]);
}

// Counts what the run reports; cancels after `cancelAfter` steps (never when negative).
class CountingProgress : public vl::OutputProgress {
 public:
  explicit CountingProgress(int cancelAfter = -1) : cancelAfter_(cancelAfter) {}
  void StartMainJob(const std::string&, int length) override { mainLength = length; }
  void StartSubJob(const std::string&, int) override {}
  void Step() override { ++steps; }
  bool Cancelled() const override { return cancelAfter_ >= 0 && steps >= cancelAfter_; }
  void Finish() override { ++finished; }

  int mainLength = 0;
  int steps = 0;
  int finished = 0;

 private:
  int cancelAfter_;
};

// Camera pictures for the screen: big enough that the workers are still busy when a step comes.
struct CameraShow : PublishShow {
  explicit CameraShow(int pictures) {
    TexturedJpeg(dir / "camera.jpg", 2400, 1800, 7);
    project->SetFrameWidth(320);
    project->SetFrameHeight(240);
    project->SetUseMaxSize(true);
    project->SetMaxWidth(320);
    project->SetMaxHeight(240);
    for (int i = 0; i < pictures; ++i) {
      const std::string name = "camera" + std::to_string(i) + ".jpg";
      fs::copy_file(dir / "camera.jpg", dir / name);
      AddImage(name);
    }
    Save();
  }
};

std::vector<fs::path> SlidePictures(const fs::path& dest) {
  std::vector<fs::path> pictures;
  for (const fs::directory_entry& entry : fs::directory_iterator(dest))
    if (entry.path().extension() == ".JPG") pictures.push_back(entry.path());
  return pictures;
}

TEST(PublishWorkers, ProgressStepsOncePerPictureOnTheCallersThread) {
  constexpr int kPictures = 12;
  CameraShow show(kPictures);
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  visitor->PictureWorkers = 4;
  CountingProgress progress;
  visitor->Progress = &progress;

  ASSERT_TRUE(visitor->Run(false));

  EXPECT_EQ(progress.mainLength, kPictures);
  EXPECT_EQ(progress.steps, kPictures);
  EXPECT_EQ(progress.finished, 1);
  EXPECT_EQ(SlidePictures(dest).size(), static_cast<std::size_t>(kPictures));
}

TEST(PublishWorkers, CancelStopsEveryWorkerAndLeavesNoHalfWrittenFile) {
  constexpr int kPictures = 24;
  CameraShow show(kPictures);
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  visitor->PictureWorkers = 4;
  CountingProgress progress(1);
  visitor->Progress = &progress;

  EXPECT_FALSE(visitor->Run(false));

  EXPECT_EQ(progress.steps, 1) << "no step after the cancel";
  EXPECT_EQ(progress.finished, 1);
  // Run has returned, so every worker has ended: what lies in the folder now stays. As without
  // workers, the run ends after the slide whose step came with the cancel.
  EXPECT_EQ(SlidePictures(dest), std::vector<fs::path>{dest / "Slide001.JPG"});
  EXPECT_EQ(QImage(QString::fromStdString((dest / "Slide001.JPG").string())).size(), QSize(320, 240));
  // No project file would play the show with the slides that were not made.
  EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP"));
  for (const fs::directory_entry& entry : fs::directory_iterator(dest))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary file was left: " << entry.path();
}

// What the run reports, in order: each sub job with its length, and each step.
class RecordingProgress : public vl::OutputProgress {
 public:
  void StartMainJob(const std::string&, int) override {}
  void StartSubJob(const std::string& name, int length) override {
    events.push_back(name + " of " + std::to_string(length));
  }
  void Step() override { events.push_back("step"); }
  bool Cancelled() const override { return false; }
  void Finish() override {}

  std::vector<std::string> events;
};

// An index slide over camera photos: the slides its cells show are drawn at the cells' size from
// pictures the workers decode at that size, and the bar moves with each of them before the index is
// written, instead of standing while the main thread decodes them whole one after another.
TEST(PublishWorkers, AnIndexSlidesPicturesAreDecodedOnTheWorkersAndStepTheBarEachOne) {
  constexpr int kPhotos = 5;
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  show.project->SetFrameWidth(320);
  show.project->SetFrameHeight(240);
  show.project->SetUseMaxSize(true);
  show.project->SetMaxWidth(320);
  show.project->SetMaxHeight(240);
  show.Add(TVLNodeData::KindMenu);
  for (int i = 0; i < kPhotos; ++i) {
    const std::string name = "photo" + std::to_string(i) + ".jpg";
    QImage photo(2400, 1800, QImage::Format_RGB32);
    photo.fill(qRgb(40 * i, 200 - 30 * i, 90));
    ASSERT_TRUE(photo.save(QString::fromStdString((show.dir / name).string()), "JPG", 90));
    show.AddImage(name);
  }
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  visitor->PictureWorkers = 3;
  RecordingProgress progress;
  visitor->Progress = &progress;
  auto& budget = vl::picture::TDecodeBudget::Shared();
  budget.ResetHighWater();
  // A lowered cap that the photos are beyond: a photo read whole for a cell would be refused, and the
  // cell would show the error picture; read at the cell's size it is well within.
  const std::int64_t cap = vl::picture::MaxPicturePixels();
  vl::picture::SetMaxPicturePixels(std::int64_t{1} << 20);
  const bool run = visitor->Run(false);
  vl::picture::SetMaxPicturePixels(cap);

  ASSERT_TRUE(run);
  EXPECT_TRUE(visitor->UnreadPictures.Empty());

  // The index is slide 1: one step per photo its cells show, then its own.
  std::vector<std::string> expected{"Slide 1 of " + std::to_string(kPhotos + 1)};
  expected.insert(expected.end(), kPhotos + 1, "step");
  for (int i = 0; i < kPhotos; ++i) {
    expected.push_back("Slide " + std::to_string(i + 2) + " of 1");
    expected.push_back("step");
  }
  EXPECT_EQ(progress.events, expected);
  // Every decode reserved its share of the budget, at most a photo decoded at a quarter of its sides
  // (what the slides themselves need): none was held whole.
  EXPECT_GT(budget.HighWater(), 0);
  EXPECT_LE(budget.HighWater(), 3 * 600 * 450 * 8);
  // The cells show their photos: each cell picture is the colour of its photo.
  const std::unique_ptr<TPrjDataSaved> published = std::make_unique<TPrjDataSaved>();
  published->LoadFromIniFile((dest / "AUTOSHOW.VLP").string(), true);
  const auto* index = dynamic_cast<TFrameNodeData*>(published->GetItem(0));
  ASSERT_NE(index, nullptr);
  int cells = 0;
  for (int k = 0; k < index->GetObjectCount(); ++k) {
    auto* cell = dynamic_cast<TVLImageObject*>(index->GetObject(k));
    if (cell == nullptr || cell->GetNodeRefIdx() < 1) continue;
    const int photo = cell->GetNodeRefIdx() - 1;
    const QImage picture(QString::fromStdString((dest / cell->GetNormPict_FileName()).string()));
    ASSERT_FALSE(picture.isNull()) << cell->GetNormPict_FileName();
    const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
    EXPECT_NEAR(qRed(centre), 40 * photo, 8) << cell->GetNormPict_FileName();
    EXPECT_NEAR(qGreen(centre), 200 - 30 * photo, 8) << cell->GetNormPict_FileName();
    ++cells;
  }
  EXPECT_EQ(cells, kPhotos);
}

// A picture a cell shows is decoded at the cell's size: a camera JPEG at the DCT scale that still
// covers it, a PNG shrunk as it decodes, each holding no more of the budget than that.
TEST(PublishWorkers, ACellsPictureIsDecodedAtTheCellsSize) {
  const fs::path dir = MakeTempDir("cells");
  QImage photo(2400, 1800, QImage::Format_RGB32);
  photo.fill(qRgb(10, 120, 230));
  ASSERT_TRUE(photo.save(QString::fromStdString((dir / "photo.jpg").string()), "JPG", 90));
  ASSERT_TRUE(photo.save(QString::fromStdString((dir / "photo.png").string()), "PNG"));
  auto& budget = vl::picture::TDecodeBudget::Shared();
  for (const char* name : {"photo.jpg", "photo.png"}) {
    SCOPED_TRACE(name);
    budget.ResetHighWater();
    // A slide of 320 x 240 drawn in a cell of 80 x 60, its photo filling it.
    const TLinkedPicture cell = DecodeLinkedPicture({(dir / name).string(), 320, 240, 0.25});
    ASSERT_FALSE(cell.Failed);
    EXPECT_EQ(cell.Shown.Picture.Width(), 80);
    EXPECT_EQ(cell.Shown.Picture.Height(), 60);
    EXPECT_EQ(cell.Shown.LayoutSize, (vl::Point{320, 240}));
    EXPECT_TRUE(
        vl::test::NearColour(cell.Shown.Picture.Pixel(40, 30), vl::Color32FromARGB(255, 10, 120, 230), 4));
    // The photo at an eighth of its sides, where a whole decode would hold 2400 x 1800 x 8 bytes.
    EXPECT_GT(budget.HighWater(), 0);
    EXPECT_LE(budget.HighWater(), 300 * 225 * 8);
  }
}

TEST(UnreadPictureList, AVerdictRecordedLateTakesThePlaceReservedForIt) {
  TUnreadPictureList list;
  list.Add("/show/a.jpg", "first");
  const std::size_t place = list.Reserve();
  list.Add("/show/c.jpg", "third");
  list.Add("/show/b.jpg", "later read of b");
  list.AddAt(place, "/show/b.jpg", "second");

  std::vector<std::string> files, reasons;
  for (const TUnreadPicture& entry : list.Entries()) {
    files.push_back(entry.File);
    reasons.push_back(entry.Reason);
  }
  EXPECT_EQ(files, (std::vector<std::string>{"/show/a.jpg", "/show/b.jpg", "/show/c.jpg"}));
  EXPECT_EQ(reasons, (std::vector<std::string>{"first", "second", "third"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

// A camera picture of 4000 x 3000 on a slide of 1440 x 1080, with no picture size set for the show:
// the slide's picture is written at the size the slide shows it, looking as the whole picture shrunk
// does, and publishing it never holds the whole picture decoded.
TEST(PublishWorkers, ACameraPictureIsDecodedNoLargerThanTheSlideShowsIt) {
  constexpr int kW = 4000, kH = 3000;
  const auto scene = [](int x, int y) {  // broad shapes with a little grain, as a photo has
    return qRgb((x * 255 / kW + (x * 7 + y * 13) % 5) & 0xFF, y * 255 / kH, ((x / 500 + y / 500) & 1) * 160);
  };
  PublishShow show;
  {
    QImage camera(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<QRgb*>(camera.scanLine(y));
      for (int x = 0; x < kW; ++x) row[x] = scene(x, y);
    }
    ASSERT_TRUE(camera.save(QString::fromStdString((show.dir / "Camera.jpg").string()), "JPG", 90));
  }
  show.project->SetFrameWidth(1440);
  show.project->SetFrameHeight(1080);
  show.project->SetUseMaxSize(false);
  show.AddImage("Camera.jpg");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  visitor->PictureWorkers = 1;
  if (!vl::test::ResetPeakResident()) GTEST_SKIP() << "this system keeps no resettable peak of memory";
  const long before = vl::test::ResidentKb();
  ASSERT_TRUE(visitor->Run(false));
  const long grown = vl::test::PeakResidentKb() - before;
  constexpr long kWholeKb = long{kW} * kH * 4 / 1024;
  EXPECT_LT(grown, kWholeKb) << "publishing took " << grown / 1024 << " MiB";

  QImage written;
  for (const auto& entry : fs::directory_iterator(dest))
    if (entry.path().extension() == ".JPG") written.load(QString::fromStdString(entry.path().string()));
  ASSERT_EQ(written.size(), QSize(1440, 1080));
  // Sampled inside the shapes, away from their edges, where any two ways of shrinking agree.
  for (const QPoint at : {QPoint(90, 90), QPoint(450, 630), QPoint(810, 270), QPoint(1350, 990)}) {
    const QRgb seen = written.pixel(at);
    const QRgb expected = scene(at.x() * kW / 1440, at.y() * kH / 1080);
    EXPECT_LE(std::abs(qRed(seen) - qRed(expected)) + std::abs(qGreen(seen) - qGreen(expected)) +
                  std::abs(qBlue(seen) - qBlue(expected)),
              24)
        << at.x() << "," << at.y();
  }
}

}  // namespace
