#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/auxv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "platform/picture/BmpWriter.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/IsolatedDecode.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/LegacyFormats.h"
#include "platform/picture/PcxCodec.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"

extern char** environ;

namespace vl::picture {
namespace {

// A picture with a distinct colour per pixel, so any misplaced row or channel shows.
Bitmap32 Gradient(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, Color32FromARGB(255, x * 255 / w, y * 255 / h, (x * 7 + y * 13) & 0xFF));
  return b;
}

std::string JpegBytes(const Bitmap32& b, int flags) {
  return EncodeWithFreeImage(b, "jpg", flags, "test.jpg");
}

TEST(FreeImageSupport, PrintsMatrixAndReadsEveryFormatTheProgramNeeds) {
  for (const FormatSupport& f : FreeImageSupportMatrix())
    std::printf("%-8s read %d write %d  %s\n", f.format.c_str(), f.reads, f.writes, f.extensions.c_str());
  for (const char* ext : {"bmp", "jpg", "png", "psd", "pcd", "ico", "tif", "gif", "pcx",  "iff", "lbm", "tga",
                          "cut", "jng", "koa", "mng", "pbm", "pgm", "ppm", "ras", "wbmp", "xbm", "xpm"})
    EXPECT_TRUE(FreeImageReads(ext)) << ext;
  for (const char* ext :
       {"bmp", "jpg", "png", "psd", "ico", "tif", "tga", "jng", "pbm", "pgm", "ppm", "wbmp", "xpm"})
    EXPECT_TRUE(FreeImageWrites(ext)) << ext;
}

TEST(BmpWriter, RoundTripsEveryPixelThroughTheDecoder) {
  const Bitmap32 picture = Gradient(5, 3);  // odd width: no row padding at 32 bits
  const std::string bytes = EncodeBmp32(picture);
  EXPECT_EQ(bytes.size(), 54u + 5 * 3 * 4);
  EXPECT_EQ(DecodeWithFreeImage(bytes, "x.bmp", TypeChoice::ContentThenName, "x.bmp"), picture);
}

TEST(PcxCodec, PcxAndDcxRoundTripThroughTheDecoder) {
  Bitmap32 picture = Gradient(7, 4);            // odd width: padded plane lines
  picture.FillRect({0, 0, 7, 1}, 0xFFC8C8C8u);  // a run of bytes above 0xC0
  EXPECT_EQ(DecodeWithFreeImage(EncodePcx(picture), "pcx", TypeChoice::NameOnly, "a.pcx"), picture);
  EXPECT_EQ(DecodeLegacy(EncodeLegacy(picture, ".PCC", "a.pcc"), ".PCC", "a.pcc"), picture);
  EXPECT_EQ(DecodeLegacy(EncodeLegacy(picture, ".DCX", "a.dcx"), ".DCX", "a.dcx"), picture);
}

TEST(PcxCodec, DcxWithBadSignatureOrOffsetsIsRefused) {
  std::string dcx = EncodeDcx(Gradient(2, 2));
  std::string badSignature = dcx;
  badSignature[0] = 0;
  EXPECT_THROW(DcxFirstPage(badSignature), Exception);
  std::string badOffset = dcx;
  badOffset[7] = 0x7F;  // first page far beyond the end
  EXPECT_THROW(DcxFirstPage(badOffset), Exception);
  EXPECT_THROW(DcxFirstPage("\xB1\x68"), Exception);
}

TEST(LegacyFormats, AfiAndVstAreTargaFiles) {
  const Bitmap32 picture = Gradient(6, 5);
  for (const char* ext : {".AFI", ".VST"}) {
    const std::string bytes = EncodeLegacy(picture, ext, "p");
    EXPECT_EQ(DecodeWithFreeImage(bytes, "tga", TypeChoice::NameOnly, "p"), picture) << ext;
    EXPECT_EQ(DecodeLegacy(bytes, ext, "p"), picture) << ext;
  }
}

TEST(JpegCodec, ThumbnailDivisorFollowsTheEighthQuarterHalfRule) {
  struct Case {
    int jw, jh, expected;
  } cases[] = {{2000, 1500, 8}, {1000, 750, 4}, {400, 300, 2}, {200, 150, 1},
               {1288, 968, 8},  {1280, 960, 4}, {0, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(ThumbnailScaleDivisor(160, 120, c.jw, c.jh), c.expected) << c.jw;
}

TEST(JpegCodec, FitDivisorKeepsThePictureAtLeastAsLargeAsTheFit) {
  struct Case {
    int bw, bh, jw, jh, expected;
  } cases[] = {{1920, 1080, 6000, 4000, 2}, {1920, 1080, 16000, 9000, 8}, {160, 120, 6000, 4000, 8},
               {1920, 1080, 1000, 800, 1},  {1920, 1080, 3840, 2160, 2},  {0, 0, 100, 100, 1}};
  for (const Case& c : cases) EXPECT_EQ(FitScaleDivisor(c.bw, c.bh, c.jw, c.jh), c.expected) << c.jw;
}

TEST(JpegCodec, ScaledDecodeGivesTheScaledSize) {
  const std::string jpeg = JpegBytes(Gradient(101, 64), 256);
  for (int divisor : {1, 2, 4, 8}) {
    const Bitmap32 decoded = DecodeJpegScaled(jpeg, divisor, divisor > 2, "g.jpg");
    EXPECT_EQ(decoded.Width(), (101 + divisor - 1) / divisor);
    EXPECT_EQ(decoded.Height(), 64 / divisor);
    EXPECT_EQ(AlphaOf(decoded.Pixel(0, 0)), 255);
  }
  const Bitmap32 fitted = LoadJpegFitted(jpeg, 50, 50, "g.jpg");
  EXPECT_EQ(fitted.Width(), 50);
  EXPECT_EQ(fitted.Height(), 32);
}

TEST(JpegCodec, QualityIsReadBackFromTheQuantisationTables) {
  // FreeImage's named quality flags write the libjpeg qualities 100, 75, 50, 25 and 10; an explicit
  // quality goes in the low bits.
  struct Case {
    int flags, quality;
  } cases[] = {{128, 100}, {256, 75}, {512 + 2, 50}, {1024, 25}, {2048, 10}, {60, 60}, {1, 1}};
  const Bitmap32 picture = Gradient(16, 16);
  for (const Case& c : cases) EXPECT_EQ(JpegQualityOf(JpegBytes(picture, c.flags)), c.quality) << c.flags;
}

TEST(JpegCodec, UnknowableQualityStaysUnknown) {
  EXPECT_EQ(JpegQualityOf(""), std::nullopt);
  EXPECT_EQ(JpegQualityOf("not a jpeg at all"), std::nullopt);
  std::string jpeg = JpegBytes(Gradient(8, 8), 256);
  // Tables that no quality setting of the standard scaling produces.
  const std::size_t dqt = jpeg.find("\xFF\xDB");
  ASSERT_NE(dqt, std::string::npos);
  for (int i = 0; i < 64; ++i) jpeg[dqt + 5 + i] = static_cast<char>(i % 2 ? 1 : 200);
  EXPECT_EQ(JpegQualityOf(jpeg), std::nullopt);
}

// A JPEG whose frame header claims width x height.
std::string WithClaimedSize(std::string jpeg, int width, int height) {
  const std::size_t sof = jpeg.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

TEST(PictureLimits, HugeHeadersAreRefusedBeforeDecoding) {
  const std::string huge = WithClaimedSize(JpegBytes(Gradient(8, 8), 256), 65000, 65000);
  EXPECT_THROW(DecodeJpegScaled(huge, 8, true, "huge.jpg"), Exception);
  EXPECT_THROW(DecodeWithFreeImage(huge, "huge.jpg", TypeChoice::ContentThenName, "huge.jpg"), Exception);

  std::string bmp = EncodeBmp32(Gradient(2, 2));
  bmp[18] = bmp[19] = bmp[22] = bmp[23] = static_cast<char>(0x7F);  // 32639 x 32639
  try {
    DecodeWithFreeImage(bmp, "huge.bmp", TypeChoice::ContentThenName, "huge.bmp");
    FAIL() << "a huge BMP was decoded";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("huge.bmp"), std::string::npos);
  }
}

TEST(PictureLimits, CapIsSettable) {
  SetMaxPicturePixels(100);
  EXPECT_NO_THROW(CheckPictureSize(10, 10, "a"));
  EXPECT_THROW(CheckPictureSize(11, 10, "a"), Exception);
  EXPECT_THROW(CheckPictureSize(0, 10, "a"), Exception);
  SetMaxPicturePixels(0);
  EXPECT_EQ(MaxPicturePixels(), kDefaultMaxPixels);
}

TEST(IsolatedDecode, TruncatedFilesFailWithoutTakingTheProcessDown) {
  // Some FreeImage plugins crash on truncated files (PSD among them); decoded in a child process
  // every cut gives a picture or an Exception.
  const Bitmap32 picture = Gradient(16, 16);
  for (const char* ext : {"png", "jpg", "tif", "bmp", "tga", "psd", "ico", "ppm", "gif"}) {
    const std::string bytes = EncodeWithFreeImage(picture, ext, 0, ext);
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, bytes.size() / 3, bytes.size() - 1}) {
      const std::string name = std::string("t.") + ext;
      try {
        const Bitmap32 decoded = DecodeIsolated(
            [](const std::string& b, const std::string& type, const std::string& n) {
              return DecodeWithFreeImage(b, type, TypeChoice::ContentThenName, n);
            },
            bytes.substr(0, cut), name, name, "Could not load image \"" + name + "\".");
        EXPECT_EQ(decoded.Width(), 16) << name << " cut at " << cut;
      } catch (const Exception& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
      }
    }
  }
  EXPECT_THROW(DecodeJpegScaled("\xFF\xD8\xFF", 1, false, "t.jpg"), Exception);
}

// Decoders for the decoder process: what they are given comes back in the picture's size.
Bitmap32 SizedByInput(const std::string& bytes, const std::string& typeName, const std::string&) {
  return Gradient(static_cast<int>(bytes.size()), static_cast<int>(typeName.size()));
}
Bitmap32 Empty(const std::string&, const std::string&, const std::string&) {
  return Bitmap32();
}
Bitmap32 Raises(const std::string&, const std::string&, const std::string& name) {
  throw Exception("bad header in " + name);
}
Bitmap32 Aborts(const std::string&, const std::string&, const std::string&) {
  std::abort();
}
Bitmap32 Hangs(const std::string&, const std::string&, const std::string&) {
  for (;;) pause();
}
// A 1 x 1 picture whose pixel is the decoder process's id.
Bitmap32 ProcessId(const std::string&, const std::string&, const std::string&) {
  Bitmap32 b(1, 1);
  b.SetPixel(0, 0, static_cast<Color32>(::getpid()));
  return b;
}
// Raises when the cap the program set is not the one in force in the decoder process.
Bitmap32 CapOfTwelve(const std::string&, const std::string&, const std::string& name) {
  CheckPictureSize(4, 3, name);
  CheckPictureSize(13, 1, name);
  return Bitmap32(1, 1);
}

// Waits until the process has ended (it stays a zombie until the decoder's owner reaps it).
void WaitUntilEnded(pid_t pid) {
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  for (;;) {
    std::ifstream in(stat);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (!in || close == std::string::npos || text.compare(close, 4, ") Z ") == 0) return;
    std::this_thread::yield();
  }
}

std::string MessageOf(IsolatedDecoder decoder, unsigned timeout = 30) {
  try {
    DecodeIsolated(decoder, "bytes", "type", "x.png", "failed", timeout);
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}

TEST(IsolatedDecode, PassesPicturesAndMessagesAndSurvivesCrashesAndHangs) {
  EXPECT_EQ(DecodeIsolated(SizedByInput, "12345", "ab", "x", "failed"), Gradient(5, 2));
  EXPECT_TRUE(DecodeIsolated(Empty, "", "", "x", "failed").Empty());
  EXPECT_EQ(MessageOf(Raises), "bad header in x.png");
  EXPECT_EQ(MessageOf(Aborts), "failed");
  EXPECT_EQ(MessageOf(Hangs, 1), "failed");
  // Every failure leaves the next picture a working decoder.
  EXPECT_EQ(DecodeIsolated(SizedByInput, "1", "abc", "x", "failed"), Gradient(1, 3));
}

TEST(IsolatedDecode, OneProcessServesPictureAfterPictureAndIsReplacedWhenItDies) {
  const auto processOf = [] { return DecodeIsolated(ProcessId, "", "", "x", "failed").Pixel(0, 0); };
  const Color32 first = processOf();
  EXPECT_NE(first, static_cast<Color32>(::getpid()));
  EXPECT_EQ(processOf(), first);
  EXPECT_EQ(MessageOf(Raises), "bad header in x.png");
  EXPECT_EQ(processOf(), first);  // a decoder's message is no reason to replace the process
  EXPECT_EQ(MessageOf(Aborts), "failed");
  const Color32 second = processOf();
  EXPECT_NE(second, first);
  // Killed from outside while idle: the next picture is decoded by a new process all the same.
  ASSERT_EQ(::kill(static_cast<pid_t>(second), SIGKILL), 0);
  WaitUntilEnded(static_cast<pid_t>(second));
  EXPECT_NE(processOf(), second);
}

// The single file starts its replayer by naming it to the dynamic loader through its folder's
// descriptor, and /proc/self/exe leads to the loader then. This program, started the same way (with its
// folder open as a low descriptor, where the decoder's own descriptors go), still decodes in its
// decoder process.
TEST(IsolatedDecode, AProgramStartedThroughTheLoaderByItsFoldersDescriptorDecodesAsWell) {
  Dl_info loader{};
  ASSERT_NE(::dladdr(reinterpret_cast<const void*>(::getauxval(AT_BASE)), &loader), 0);
  ASSERT_NE(loader.dli_fname, nullptr);
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  for (const int low : {3, 9}) {
    SCOPED_TRACE(low);
    const int folder = ::open(self.parent_path().c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const std::string name = "/proc/self/fd/" + std::to_string(low) + "/" + self.filename().string();
    const std::string filter =
        "--gtest_filter=IsolatedDecode.PassesPicturesAndMessagesAndSurvivesCrashesAndHangs";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, folder, low);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* const arguments[] = {const_cast<char*>(loader.dli_fname), const_cast<char*>(name.c_str()),
                               const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = -1;
    ASSERT_EQ(::posix_spawn(&child, loader.dli_fname, &files, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(folder);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
}

TEST(IsolatedDecode, PixelCapInForceIsTheProgramsAndBoundsThePicture) {
  SetMaxPicturePixels(12);
  EXPECT_NE(MessageOf(CapOfTwelve), "no exception");
  EXPECT_EQ(MessageOf(SizedByInput), "failed");  // 5 x 4 pixels handed back beyond the cap
  SetMaxPicturePixels(0);
  EXPECT_EQ(DecodeIsolated(SizedByInput, "12345", "type", "x", "failed"), Gradient(5, 4));
}

TEST(FreeImageCodec, UnwritableFormatRaisesTheSaveMessage) {
  try {
    EncodeWithFreeImage(Gradient(2, 2), "ras", 0, "/x/out.ras");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Could not save image \"/x/out.ras\". Vellumark cannot save files in the .RAS format.");
  }
}

}  // namespace
}  // namespace vl::picture
