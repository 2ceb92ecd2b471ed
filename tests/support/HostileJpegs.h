#pragma once
// JPEG files made to trouble a decoder, built from a small sound one, and the verdict every JPEG
// decode of both programs must give on each: the same picture as the sound file, damaged, or refused.

#include <string>
#include <vector>

#include "platform/Bitmap32.h"

namespace vl::test {

// BusyPicture (64 x 48) as a baseline JPEG: the sound file the hostile ones are made from.
std::string SoundJpeg();
// The same picture as a progressive JPEG (libjpeg's standard progression of 10 scans).
std::string SoundProgressiveJpeg();

// The progressive JPEG with `count` more scans before its end: each an AC scan of the first component
// whose data is one run of empty blocks, 12 bytes that cost a decoder a pass over the component. The
// picture stays the same.
std::string WithEmptyScans(const std::string& progressive, int count);
// The JPEG with three stray bytes before its first marker `marker` (0xC0 frame, 0xDA scan, ...).
std::string WithStrayBytesBefore(const std::string& jpeg, int marker);
// The JPEG with a start-of-picture marker inserted `offset` bytes after its first marker `marker`.
std::string WithSecondSoi(const std::string& jpeg, int marker, std::size_t offset = 0);
// The JPEG whose frame header claims width x height over the data of its own picture.
std::string WithClaimedSize(const std::string& jpeg, int width, int height);

// What libjpeg alone makes of a file, decoding it whole and only counting its warnings.
struct LibjpegRun {
  bool Decoded = false;
  int Scans = 0;
  long Warnings = 0;
};
LibjpegRun RunLibjpeg(const std::string& jpeg);

enum class JpegVerdict {
  SamePicture,  // decodes to the picture of SoundJpeg
  Damaged,      // refused as damaged, naming the file
  Refused,      // refused: no decodable JPEG
};

struct HostileJpeg {
  std::string Name;  // a file name for it
  std::string Bytes;
  JpegVerdict Verdict;
};

// The cases: thousands of empty scans; stray bytes between segments; two start-of-picture markers;
// a header claiming 11585 x 11585 pixels (the most the pixel cap takes) over a few kilobytes; a file
// cut short.
const std::vector<HostileJpeg>& HostileJpegs();

}  // namespace vl::test
