// Pictures of frame objects come from the image machine: every format of the file-type table that the
// machine reads shows in an object as the machine reads it, camera-sized JPEGs included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FifoTraps.h"
#include "TestEnvironment.h"
#include "TestFrame.h"
#include "model/MediaObject_VL.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/Exceptions.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// Four flat quarters, so that every format and every decoding scale agrees at their centres.
Bitmap32 Quarters(int width, int height) {
  Bitmap32 b(width, height);
  const Color32 colors[4] = {Color32FromARGB(255, 220, 30, 30), Color32FromARGB(255, 30, 200, 40),
                             Color32FromARGB(255, 40, 50, 210), Color32FromARGB(255, 240, 240, 40)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixel(x, y, colors[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
  return b;
}

bool Near(Color32 a, Color32 b) {
  return std::abs(RedOf(a) - RedOf(b)) <= 12 && std::abs(GreenOf(a) - GreenOf(b)) <= 12 &&
         std::abs(BlueOf(a) - BlueOf(b)) <= 12;
}

// The object's picture at the centre of each quarter against the machine's own reading there.
void ExpectQuartersAgree(const Bitmap32& shown, const Bitmap32& read) {
  for (const double fx : {0.25, 0.75})
    for (const double fy : {0.25, 0.75}) {
      const Color32 a =
          shown.Pixel(static_cast<int>(shown.Width() * fx), static_cast<int>(shown.Height() * fy));
      const Color32 b = read.Pixel(static_cast<int>(read.Width() * fx), static_cast<int>(read.Height() * fy));
      EXPECT_TRUE(Near(a, b)) << std::hex << a << " vs " << b << " at " << fx << ", " << fy;
    }
}

// The object's rendered picture when it shows the file in a box of width x height.
Bitmap32 ShownInObject(const std::string& file, int width, int height) {
  TestFrame frame;
  auto* object = frame.Add<TVLImageObject>(TVLObject::TypeImage, nullptr, 0, 0, width, height);
  object->SetNormPict_FileName(file);
  Bitmap32 canvas(width, height, 0xFF000000u);
  object->SetLevel(2, &canvas);
  EXPECT_NE(object->RenderedPicture, nullptr);
  return object->RenderedPicture ? *object->RenderedPicture : Bitmap32();
}

TEST(ObjectPictureTest, EveryFormatTheMachineWritesShowsAsTheMachineReadsIt) {
  const fs::path dir = MakeTempDir("formats");
  TGfxMachine& machine = GfxMachine();
  std::string shown;
  for (const TExtCollection::Row& row : TExtCollection::GetInstance().Rows()) {
    const std::string file = (dir / ("picture." + row.Short)).string();
    machine.SetCurrentCopy(Quarters(48, 32));
    try {
      machine.SaveToFile(file, true, 100);
    } catch (const Exception&) {
      continue;  // a format the machine only reads
    }
    if (!fs::exists(file)) continue;
    SCOPED_TRACE(row.Short);
    machine.LoadFromFile(file);
    ASSERT_FALSE(machine.LoadFailed) << machine.LoadError;
    const Bitmap32 read = *machine.Current;
    const Bitmap32 picture = ShownInObject(file, read.Width(), read.Height());
    EXPECT_EQ(picture.Width(), read.Width());
    EXPECT_EQ(picture.Height(), read.Height());
    ExpectQuartersAgree(picture, read);
    shown += row.Short + " ";
  }
  // The formats that Qt's reader, the old source, could not show.
  for (const char* format : {"tif ", "tga ", "dcx "})
    EXPECT_NE(shown.find(format), std::string::npos) << format << "missing from " << shown;
}

TEST(ObjectPictureTest, ACameraSizedJpegShowsShrunkIntoItsBox) {
  const fs::path dir = MakeTempDir("camera");
  const std::string file = (dir / "camera.jpg").string();
  TGfxMachine& machine = GfxMachine();
  machine.SetCurrentCopy(Quarters(8000, 6000));  // 48 megapixels
  machine.SaveToFile(file, true, 80);
  machine.LoadFromFile(file);
  ASSERT_FALSE(machine.LoadFailed) << machine.LoadError;
  const Bitmap32 read = *machine.Current;
  machine.ResetImage();

  const Bitmap32 picture = ShownInObject(file, 800, 600);
  EXPECT_EQ(picture.Width(), 800);
  EXPECT_EQ(picture.Height(), 600);
  ExpectQuartersAgree(picture, read);
}

TEST(ObjectPictureTest, AnUnreadableFileShowsTheMachinesErrorPicture) {
  const fs::path dir = MakeTempDir("unreadable");
  WriteFileBytes(dir / "broken.tga", "not a picture");
  TGfxMachine& machine = GfxMachine();
  TestFrame frame;
  auto* object = frame.Add<TVLImageObject>(TVLObject::TypeImage, nullptr, 0, 0, 40, 30);
  object->SetNormPict_FileName((dir / "broken.tga").string());
  object->SetLevel(1, nullptr);
  EXPECT_TRUE(machine.LoadFailed);
  ASSERT_NE(object->Source, nullptr);
  EXPECT_FALSE(object->Source->Empty());
}

// A complex slide whose picture is a FIFO named like a JPEG or PNG renders at once (a tool's render of
// the slide, the publisher's, the editor's): the object shows the error picture that says why.
TEST(ObjectPictureTest, AFifoUnderAPicturesNameShowsTheErrorPictureAtOnce) {
  const fs::path dir = MakeTempDir("fifo");
  const std::vector<fs::path> fifos = {dir / "pipe.jpg", dir / "pipe.png"};
  for (const fs::path& fifo : fifos) MakeFifo(fifo);
  for (const fs::path& fifo : fifos) {
    SCOPED_TRACE(fifo.filename().string());
    Bitmap32 picture;
    EXPECT_TRUE(ReturnsPromptly([&] { picture = ShownInObject(fifo.string(), 160, 120); }, fifos));
    const TGfxMachine& machine = GfxMachine();
    EXPECT_TRUE(machine.LoadFailed);
    EXPECT_EQ(machine.LoadError, "The file \"" + fifo.filename().string() + "\" is not a regular file");
    EXPECT_FALSE(picture.Empty());
  }
}

}  // namespace
}  // namespace vl::test
