/*
 * Builds JPEG files meant to trouble a decoder by splicing bytes into a sound baseline or
 * progressive file, and runs plain libjpeg over any file to count its scans and warnings. The case
 * list is built once, on the first call.
 */
#include "HostileJpegs.h"

#include <gtest/gtest.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "DamagedPictures.h"
#include "JpegFixtures.h"

namespace vl::test {

namespace {

// A missing marker fails the calling test and yields the file's length instead of npos.
std::size_t FindMarker(const std::string& jpeg, int marker) {
  const std::size_t at = jpeg.find(std::string{'\xFF', static_cast<char>(marker)});
  EXPECT_NE(at, std::string::npos) << "no marker " << marker;
  return at == std::string::npos ? jpeg.size() : at;
}

// base comes first, so the err pointer libjpeg hands back can be cast to the whole struct in
// JumpBack.
struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}

// libjpeg reports warnings with a negative level and trace messages with positive ones; only
// warnings are counted and nothing is printed.
void CountWarning(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

// Only plain C objects live in this frame, so the long jump skips no destructor.
bool Decode(const std::string* jpeg, jpeg_decompress_struct* info, JumpingErrors* errors,
            unsigned char* row) {
  // setjmp answers 0 when first called; a fatal libjpeg error comes back here with 1 through
  // JumpBack, ending the decode as failed.
  if (setjmp(errors->jump)) return false;
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(jpeg->data()),
               static_cast<unsigned long>(jpeg->size()));
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_EXT_BGRA;
  // Decoding at an eighth keeps a claimed 11585 x 11585 picture cheap: about 1449 pixels a row.
  info->scale_denom = 8;
  jpeg_start_decompress(info);
  JSAMPROW rows[1] = {row};
  while (info->output_scanline < info->output_height) jpeg_read_scanlines(info, rows, 1);
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

std::string SoundJpeg() {
  return RgbJpeg(BusyPicture());
}

std::string SoundProgressiveJpeg() {
  return RgbJpeg(BusyPicture(), true);
}

std::string WithEmptyScans(const std::string& progressive, int count) {
  // The file must end with the end-of-picture marker; it is cut off, the table and scans appended,
  // and the marker put back.
  const std::size_t end = progressive.size() - 2;
  EXPECT_EQ(progressive.substr(end), "\xFF\xD9");
  std::string out = progressive.substr(0, end);
  // AC table 3 with one code, 0 (one bit), for an end-of-band run of 2^14 and more blocks: the run's
  // 14 bits follow. One run covers every block of a small picture.
  out += std::string("\xFF\xC4\x00\x14\x13\x01", 6) + std::string(15, '\0') + "\xE0";
  // Component 1, AC table 3, coefficients 1 to 63, first pass; the data: the code, a run of 2^14,
  // the rest of the byte filled with ones.
  const std::string scan("\xFF\xDA\x00\x08\x01\x01\x03\x01\x3F\x00\x00\x01", 12);
  for (int i = 0; i < count; ++i) out += scan;
  return out + "\xFF\xD9";
}

std::string WithStrayBytesBefore(const std::string& jpeg, int marker) {
  const std::size_t at = FindMarker(jpeg, marker);
  return jpeg.substr(0, at) + "\x12\x34\x56" + jpeg.substr(at);
}

std::string WithSecondSoi(const std::string& jpeg, int marker, std::size_t offset) {
  // With offset 0 the new marker goes just before the one found; 40 bytes past the scan marker it
  // falls inside the scan.
  const std::size_t at = FindMarker(jpeg, marker) + offset;
  return jpeg.substr(0, at) + "\xFF\xD8" + jpeg.substr(at);
}

std::string WithClaimedSize(const std::string& jpeg, int width, int height) {
  // The frame header holds the marker, a two-byte length and a precision byte, then height and
  // width big-endian; 11585 is 0x2D41, written as 0x2D then 0x41. A baseline frame is looked for
  // first, then a progressive one.
  std::size_t sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) sof = FindMarker(jpeg, 0xC2);
  std::string out = jpeg;
  out[sof + 5] = static_cast<char>(height >> 8);
  out[sof + 6] = static_cast<char>(height & 0xFF);
  out[sof + 7] = static_cast<char>(width >> 8);
  out[sof + 8] = static_cast<char>(width & 0xFF);
  return out;
}

LibjpegRun RunLibjpeg(const std::string& jpeg) {
  jpeg_decompress_struct info;
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.base);
  // A fatal error jumps back into Decode instead of taking libjpeg's default, which ends the
  // process.
  errors.base.error_exit = JumpBack;
  errors.base.emit_message = CountWarning;
  jpeg_create_decompress(&info);
  // Wide enough for a row of any picture the cases claim, at an eighth.
  std::vector<unsigned char> row(4 * 65536);
  LibjpegRun run;
  run.Decoded = Decode(&jpeg, &info, &errors, row.data());
  // Read after a failed decode too, so a run cut off part-way still reports how many scans it
  // reached.
  run.Scans = info.input_scan_number;
  run.Warnings = errors.base.num_warnings;
  jpeg_destroy_decompress(&info);
  return run;
}

const std::vector<HostileJpeg>& HostileJpegs() {
  static const std::vector<HostileJpeg> cases = [] {
    const std::string sound = SoundJpeg(), progressive = SoundProgressiveJpeg();
    return std::vector<HostileJpeg>{
        {"sound.jpg", sound, JpegVerdict::SamePicture},
        {"many-scans.jpg", WithEmptyScans(progressive, 3000), JpegVerdict::Damaged},
        {"stray-before-frame.jpg", WithStrayBytesBefore(sound, 0xC0), JpegVerdict::SamePicture},
        {"stray-before-scan.jpg", WithStrayBytesBefore(sound, 0xDA), JpegVerdict::SamePicture},
        {"two-soi-at-start.jpg", WithSecondSoi(sound, 0xD8), JpegVerdict::Refused},
        {"two-soi-before-scan.jpg", WithSecondSoi(sound, 0xDA), JpegVerdict::Refused},
        {"two-soi-in-scan.jpg", WithSecondSoi(sound, 0xDA, 40), JpegVerdict::Damaged},
        {"claims-11585.jpg", WithClaimedSize(sound, 11585, 11585), JpegVerdict::Damaged},
        {"claims-11585-progressive.jpg", WithClaimedSize(progressive, 11585, 11585), JpegVerdict::Damaged},
        {"cut-short.jpg", CutShort(sound), JpegVerdict::Damaged},
    };
  }();
  return cases;
}

}  // namespace vl::test
