// The vl-gfx tool run as a user runs it, on generated files: its exit status, what it prints and
// what it writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <filesystem>

#include "BmpFixtures.h"
#include "DamagedPictures.h"
#include "HostileJpegs.h"
#include "JpegFixtures.h"
#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "TestEnvironment.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/JpegCodec.h"

namespace fs = std::filesystem;
using vl::test::Le16;
using vl::test::Le32;

namespace {

struct ToolRun {
  int exitCode = -1;
  std::string err;
  std::string out;
};

ToolRun RunTool(const QStringList& args) {
  QProcess tool;
  // Qt complains on stderr about a missing runtime folder; the tool's own output is what is checked.
  static const fs::path runtime = vl::test::MakeTempDir("runtime");
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  tool.setProcessEnvironment(environment);
  tool.start(QStringLiteral(VL_GFX_PROGRAM), args);
  EXPECT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
  return {tool.exitCode(), tool.readAllStandardError().toStdString(),
          tool.readAllStandardOutput().toStdString()};
}

// A 2 x 2 grey TIFF with a tag libtiff does not know, which it warns about on every read.
std::string TiffWithUnknownTag() {
  const auto entry = [](unsigned tag, unsigned type, std::uint32_t value) {
    return Le16(tag) + Le16(type) + Le32(1) + (type == 3 ? Le16(value) + Le16(0) : Le32(value));
  };
  constexpr unsigned kShort = 3, kLong = 4;
  const std::uint32_t pixelsAt = 8 + 2 + 10 * 12 + 4;
  return "II" + Le16(42) + Le32(8) + Le16(10) + entry(256, kShort, 2) + entry(257, kShort, 2) +
         entry(258, kShort, 8) + entry(259, kShort, 1) + entry(262, kShort, 1) + entry(273, kLong, pixelsAt) +
         entry(277, kShort, 1) + entry(278, kShort, 2) + entry(279, kLong, 4) + entry(65000, kShort, 7) +
         Le32(0) + vl::test::Bytes({0, 255, 255, 0});
}

class VlGfxToolTest : public ::testing::Test {
 protected:
  QString Path(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }
  QString Write(const std::string& name, const std::string& bytes) const {
    vl::test::WriteFileBytes(dir_ / name, bytes);
    return Path(name);
  }
  bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }

  fs::path dir_ = vl::test::MakeTempDir("vlgfx");
};

TEST_F(VlGfxToolTest, ExitStatusAndMessagesFollowWhatCouldBeReadAndWritten) {
  const std::string png = vl::picture::EncodeWithFreeImage(vl::test::Checker(), "png", 0, "a.png");
  Write("checker.png", png);
  Write("damaged.png", png.substr(0, png.size() / 2));
  Write("checker.gif", vl::picture::EncodeWithFreeImage(vl::test::Checker(), "gif", 0, "a.gif"));
  Write("alpha.bmp", vl::test::BmpV5WithAlpha(vl::test::Checker()));
  Write("tagged.tif", TiffWithUnknownTag());
  Write("cut.jpg", vl::test::CutShort(vl::test::BusyJpeg()));
  Write("cut.bmp", vl::test::CutShortBmp());
  const struct {
    const char* in;
    const char* out;
    int exitCode;
    const char* message;  // what stderr must hold; empty: stderr stays empty
  } cases[] = {
      {"missing.png", "missing.jpg", 1, "\"missing.png\" does not exist"},
      {"damaged.png", "damaged.jpg", 1, "could not be read"},
      {"cut.jpg", "from-cut.png", 1, "cut.jpg\" is damaged"},
      {"cut.bmp", "from-cut-bmp.png", 1, "cut.bmp\" is not a readable bitmap"},
      {"checker.gif", "from-gif.png", 0, ""},
      {"alpha.bmp", "from-bmp.png", 0, ""},
      {"tagged.tif", "from-tif.png", 0, ""},
      {"checker.png", "to.gif", 1, ".GIF format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const ToolRun run = RunTool({"convert", Path(c.in), Path(c.out)});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (*c.message)
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    else
      EXPECT_EQ(run.err, "");
    EXPECT_EQ(Exists(c.out), c.exitCode == 0);
  }
}

// A file name holding a terminal's control sequence reaches the terminal escaped, so it cannot
// recolour or move what the terminal shows.
TEST_F(VlGfxToolTest, ANamesControlCharactersReachTheTerminalEscaped) {
  const std::string png = vl::picture::EncodeWithFreeImage(vl::test::Checker(), "png", 0, "a.png");
  const QString in = Write("<b>bad<i>\x1B[31m.png", png.substr(0, png.size() / 2));
  const ToolRun run = RunTool({"convert", in, Path("out.jpg")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("<b>bad<i>\\x1B[31m.png\" could not be read"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << "no raw ESC";

  const ToolRun written = RunTool({"convert", Write("fine.png", png), Path("<b>fine<i>\x1B[31m.jpg")});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_NE(written.out.find("<b>fine<i>\\x1B[31m.jpg: "), std::string::npos) << written.out;
  EXPECT_EQ(written.out.find('\x1B'), std::string::npos) << "no raw ESC";
}

TEST_F(VlGfxToolTest, JpegOutputHasTheQualityTheHelpDescribes) {
  const QString in =
      Write("in.png", vl::picture::EncodeWithFreeImage(vl::test::Checker(), "png", 0, "in.png"));
  const ToolRun help = RunTool({});
  EXPECT_EQ(help.exitCode, 2);
  for (const char* claim : {"above 70 gives 75", "Without it: 70, which gives 50"})
    EXPECT_NE(help.err.find(claim), std::string::npos) << help.err;
  const struct {
    QStringList option;
    int quality;
  } cases[] = {
      {{}, 50},
      {{"--quality", "95"}, 100},
      {{"--quality", "80"}, 75},
      {{"--quality", "70"}, 50},
      {{"--quality", "51"}, 50},
      {{"--quality", "40"}, 25},
      {{"--quality", "30"}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option.join(' ').toStdString());
    const ToolRun run = RunTool(QStringList{"convert", in, Path("out.jpg")} + c.option);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(vl::picture::JpegQualityOf(vl::test::ReadFileBytes(dir_ / "out.jpg")), c.quality);
  }
}

// A PNG wider than a JPEG can be is refused by the encoder only when the file itself is whole: one cut
// short is named as the fault, not the encoder.
TEST_F(VlGfxToolTest, APngTooWideForAJpegIsBlamedOnTheEncoderOnlyWhenItIsWhole) {
  const std::string strip = vl::test::MakePng(70000, 1, {vl::test::PngColour::Rgb, 8}, [](int x, int) {
    return vl::Color32FromARGB(255, x & 0xFF, 90, 40);
  });
  Write("strip.png", strip);
  Write("cut-strip.png", strip.substr(0, strip.size() / 2));
  const struct {
    const char* in;
    std::string message;
  } cases[] = {
      {"strip.png",
       "vl-gfx: Could not save image \"" + Path("strip.jpg").toStdString() +
           "\". The JPEG encoder refused it: Maximum supported image dimension is 65500 pixels.\n"},
      {"cut-strip.png", "vl-gfx: \"" + Path("cut-strip.png").toStdString() +
                            "\" could not be read: Reader failure (3). Could not load image \"" +
                            Path("cut-strip.png").toStdString() +
                            "\". The file is cut short: it ends before the picture does.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::string out = std::string(c.in).replace(std::string(c.in).size() - 3, 3, "jpg");
    const ToolRun run = RunTool({"convert", Path(c.in), Path(out)});
    EXPECT_EQ(run.exitCode, 1);
    // Qt's PNG reader may complain in words of its own before the tool's message.
    ASSERT_GE(run.err.size(), c.message.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - c.message.size()), c.message);
    EXPECT_FALSE(Exists(out));
  }
}

// The tool's exit code and the most memory it held, or -1 when it did not end within a minute.
struct MeasuredRun {
  int exitCode = -1;
  long peakKilobytes = 0;
};

MeasuredRun RunToolMeasured(const std::vector<std::string>& args) {
  std::vector<std::string> all{VL_GFX_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0);
  if (spawned != 0) return {};
  // wait4 tells the rusage of this one child.
  int status = 0;
  rusage usage{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  pid_t ended = 0;
  while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline)
    usleep(10000);
  if (ended == 0) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    ADD_FAILURE() << "the tool did not end within a minute";
    return {};
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// A large PNG converted to JPEG goes a row at a time from the decoder to the encoder: the tool takes
// the memory of a few rows, not the quarter gigabyte of the picture, and the JPEG shows it.
TEST_F(VlGfxToolTest, ALargePngConvertedToJpegIsNeverHeldWhole) {
  Write("large.png", vl::test::MakePng(8000, 8000, {vl::test::PngColour::Rgb, 8},
                                       [](int, int) { return vl::Color32FromARGB(255, 40, 160, 90); }));
  const MeasuredRun run =
      RunToolMeasured({"convert", Path("large.png").toStdString(), Path("large.jpg").toStdString()});
  EXPECT_EQ(run.exitCode, 0);
  // 8000 x 8000 pixels take 256 MB whole; the tool itself (Qt, FreeImage) needs a small part of that.
  EXPECT_LT(run.peakKilobytes, 100 * 1024);
  const vl::Bitmap32 small =
      vl::picture::DecodeJpegScaled(vl::test::ReadFileBytes(dir_ / "large.jpg"), 8, false, "large.jpg");
  EXPECT_EQ(small.Width(), 1000);
  EXPECT_EQ(small.Height(), 1000);
  EXPECT_TRUE(vl::test::NearColour(small.Pixel(500, 500), vl::Color32FromARGB(255, 40, 160, 90), 3));
}

// A header claiming 11585 x 11585 pixels (the most the cap takes) over a few kilobytes is refused as
// damaged as soon as the data runs out, before the half gigabyte of its picture is ever used.
TEST_F(VlGfxToolTest, APictureFarLargerThanItsDataIsRefusedWithoutTakingItsSize) {
  const std::string sound = vl::test::SoundJpeg(), progressive = vl::test::SoundProgressiveJpeg();
  for (const auto& [name, bytes] :
       {std::pair{"claims.jpg", vl::test::WithClaimedSize(sound, 11585, 11585)},
        std::pair{"claims-progressive.jpg", vl::test::WithClaimedSize(progressive, 11585, 11585)}}) {
    SCOPED_TRACE(name);
    const QString in = Write(name, bytes);
    const MeasuredRun run = RunToolMeasured({"convert", in.toStdString(), Path("out.png").toStdString()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(Exists("out.png"));
    // 11585 x 11585 pixels take 537 MB; the tool itself (Qt, FreeImage) needs a small part of that.
    EXPECT_LT(run.peakKilobytes, 200 * 1024);
    EXPECT_NE(RunTool({"convert", in, Path("out.png")}).err.find(name + std::string("\" is damaged")),
              std::string::npos);
  }
}

// Pictures beyond the cap over a few bytes: a progressive JPEG claiming 20000 x 15000 pixels, whose
// decoder would keep the coefficients of all of them, and a GIF of 47 bytes claiming 65535 x 65535.
// Each is refused from its header, by every decoder: no other one is asked to make the picture.
TEST_F(VlGfxToolTest, APictureBeyondTheCapIsRefusedFromItsHeader) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory and quarantine count in the resident size";
#endif
  const std::string gif = "GIF89a" + Le16(65535) + Le16(65535) + std::string("\x80\0\0", 3) +
                          std::string("\0\0\0\xFF\xFF\xFF", 6) + "," + Le32(0) + Le16(65535) + Le16(65535) +
                          std::string("\0\x02\x0E", 3) + std::string(14, '\x40') + std::string("\0;", 2);
  ASSERT_EQ(gif.size(), 47u);
  for (const auto& [name, bytes] :
       {std::pair{"claims-progressive.jpg",
                  vl::test::WithClaimedSize(vl::test::SoundProgressiveJpeg(), 20000, 15000)},
        std::pair{"claims.gif", gif}}) {
    SCOPED_TRACE(name);
    const QString in = Write(name, bytes);
    const MeasuredRun run = RunToolMeasured({"convert", in.toStdString(), Path("out.png").toStdString()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(Exists("out.png"));
    // The tool itself (Qt, FreeImage) starts at some 25 MB.
    EXPECT_LT(run.peakKilobytes, 100 * 1024);
    EXPECT_NE(RunTool({"convert", in, Path("out.png")}).err.find(name + std::string("\" is too large")),
              std::string::npos);
  }
}

// The hostile files through the tool: stray bytes between segments are converted like the sound file,
// the damaged files and those with two start markers are refused.
TEST_F(VlGfxToolTest, HostileJpegsAreConvertedOrRefusedAsEveryDecodeDoes) {
  for (const vl::test::HostileJpeg& c : vl::test::HostileJpegs()) {
    SCOPED_TRACE(c.Name);
    const ToolRun run = RunTool({"convert", Write(c.Name, c.Bytes), Path(c.Name + ".png")});
    EXPECT_EQ(run.exitCode, c.Verdict == vl::test::JpegVerdict::SamePicture ? 0 : 1) << run.err;
    EXPECT_EQ(run.err.find("\" is damaged") != std::string::npos, c.Verdict == vl::test::JpegVerdict::Damaged)
        << run.err;
  }
}

}  // namespace
