// What the decode budget reserves for a JPEG covers what its decode takes: a progressive JPEG's
// decoder keeps the coefficients of the whole picture while it runs, at any decoding scale, and
// decodes side by side must count them or together they outgrow the budget.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "JpegFixtures.h"
#include "ResidentMemory.h"
#include "TestEnvironment.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/PictureFootprint.h"

namespace vl::picture {
namespace {

// A smooth picture: its file stays small, its decode does not.
Bitmap32 Gradient(int width, int height) {
  Bitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.ScanLine(y)[x] = Color32FromARGB(255, x * 255 / width, y * 255 / height, 128);
  return picture;
}

using vl::test::ResidentKb;

// How much the process grows (peak resident size, in KB) while it decodes the file's bytes at the
// divisor, measured in a child whose peak is its own; -1 when the decode failed.
long DecodeGrowthKb(const std::string& bytes, int divisor) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    alarm(60);
    long grown = -1;
    const long start = ResidentKb();
    try {
      const Bitmap32 picture = DecodeJpegScaled(bytes, divisor, false, "picture.jpg");
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      if (!picture.Empty()) grown = usage.ru_maxrss - start;
    } catch (...) {
    }
    const bool written = write(fds[1], &grown, sizeof grown) == static_cast<ssize_t>(sizeof grown);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  long grown = -1;
  if (::read(fds[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown)) grown = -1;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return grown;
}

TEST(JpegFootprint, WhatADecodeReservesCoversWhatItTakes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory and quarantine count in the resident size";
#endif
  const auto folder = test::MakeTempDir("footprint");
  const Bitmap32 picture = Gradient(3000, 2000);
  const struct {
    const char* Name;
    bool Progressive;
    int Divisor;
  } cases[] = {
      {"baseline.jpg", false, 1},
      {"baseline.jpg", false, 8},
      {"progressive.jpg", true, 1},
      {"progressive.jpg", true, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " at 1/" + std::to_string(c.Divisor));
    const std::string bytes = test::RgbJpeg(picture, c.Progressive);
    const std::filesystem::path file = folder / c.Name;
    test::WriteFileBytes(file, bytes);
    const long reservedKb = static_cast<long>(WholeDecodeBytes(file.string(), c.Divisor) / 1024);
    const long grownKb = DecodeGrowthKb(bytes, c.Divisor);
    ASSERT_GE(grownKb, 0) << "the decode failed";
    // The decoder's own tables and the allocator's rounding are not counted: a megabyte at most.
    EXPECT_LE(grownKb, reservedKb + 1024)
        << "reserved " << reservedKb / 1024 << " MB, took " << grownKb / 1024 << " MB";
  }
}

}  // namespace
}  // namespace vl::picture
