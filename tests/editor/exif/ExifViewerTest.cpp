// The EXIF viewer without a screen, on generated camera-like JPEG and TIFF files: the page it opens
// on, the EXIF page's lines, the IPTC fields, and writing IPTC and the user comment back into the file.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "ExifFixtures.h"
#include "JpegFixtures.h"
#include "TestEnvironment.h"
#include "editor/tools/ExifViewer_VL.h"
#include "platform/metadata/TiffMetadata.h"
#include "platform/picture/FreeImageCodec.h"
#include "pool/Exceptions.h"

using vl::test::CameraJpeg;
using vl::test::PhotoSpec;

namespace {

// Writes the generated JPEG into the test's temporary photos directory and returns its path.
std::string WritePhoto(const PhotoSpec& spec, const std::string& name = "photo.jpg") {
  const auto path = vl::test::MakeTempDir("photos") / name;
  vl::test::WriteFileBytes(path, CameraJpeg(spec));
  return path.string();
}

// Exact whole-line match.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines after `heading`, up to the next blank one.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
  auto it = std::find(lines.begin(), lines.end(), heading);
  std::vector<std::string> section;
  if (it == lines.end()) return section;
  // A section ends at a line holding a single space, the viewer's blank line; a missing heading
  // gives an empty section.
  for (++it; it != lines.end() && *it != " "; ++it) section.push_back(*it);
  return section;
}

}  // namespace

TEST(ExifViewer, OpensOnIptcWhenThereIsIptcElseOnExifWhenThereIsExif) {
  struct Case {
    const char* what;
    bool exif;
    bool iptc;
    TExifPage page;
  };
  // The viewer opens on EXIF only when there is Exif and no IPTC; with neither it still opens on
  // IPTC.
  const Case cases[] = {
      {"both", true, true, TExifPage::Iptc},
      {"EXIF only", true, false, TExifPage::Exif},
      {"IPTC only", false, true, TExifPage::Iptc},
      {"neither", false, false, TExifPage::Iptc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhotoSpec spec;
    spec.Exif = c.exif;
    if (c.iptc) spec.Iptc = {{"Caption", "A harbour"}};
    TExifViewer viewer;
    viewer.LoadFile(WritePhoto(spec));
    EXPECT_EQ(viewer.StartPage(), c.page);
    EXPECT_EQ(viewer.HasExif(), c.exif);
    EXPECT_EQ(viewer.HasIptc(), c.iptc);
    EXPECT_EQ(viewer.IptcFields().size(), c.iptc ? 1u : 0u);
    if (!c.exif) {
      // Without Exif the page is a single notice line.
      EXPECT_EQ(viewer.ExifLines(), std::vector<std::string>{"No EXIF available."});
    }
  }
}

TEST(ExifViewer, ExifPageListsTagsMakerDataCommentAndSummaries) {
  PhotoSpec spec;
  spec.MakerNote = true;
  spec.Comment = "Shot from the pier\nsecond line";
  TExifViewer viewer;
  viewer.LoadFile(WritePhoto(spec));
  const std::vector<std::string>& lines = viewer.ExifLines();

  EXPECT_TRUE(Contains(lines, "Manufacturer: FUJIFILM"));
  EXPECT_TRUE(Contains(lines, "Model: FinePix X100"));
  EXPECT_TRUE(Contains(lines, "Exposure Time: 1/125 sec."));
  // No libexif error lines on an intact file, unlike the damaged file below.
  EXPECT_FALSE(
      std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ErrStr"); }));
  // The maker's note the fixture writes gives only this one line.
  EXPECT_EQ(Section(lines, " -- Maker Specific Data ---- "), std::vector<std::string>{"Sharpness: Normal"});
  // The comment's newline splits it into two lines of its section.
  EXPECT_EQ(Section(lines, " Comment Segment Available"),
            (std::vector<std::string>{"Shot from the pier", "second line"}));
  EXPECT_EQ(
      Section(lines, " -- EXIF Summary -(short)--- "),
      std::vector<std::string>{"FUJIFILM FinePix X100, 2024:05:01 10:11:12, 1/125 sec., f/5.6, ISO 200"});
  const std::vector<std::string> longSummary = Section(lines, " -- EXIF Summary -(long)---- ");
  EXPECT_EQ(longSummary.front(), "Camera: FUJIFILM FinePix X100");
  EXPECT_TRUE(Contains(longSummary, "Sensitivity: ISO 200"));
  // The sections come in this order, each after a blank line.
  const auto at = [&](const char* heading) {
    return std::find(lines.begin(), lines.end(), heading) - lines.begin();
  };
  // The headings come in this order: maker data, comment, short summary, long summary.
  EXPECT_LT(at(" -- Maker Specific Data ---- "), at(" Comment Segment Available"));
  EXPECT_LT(at(" Comment Segment Available"), at(" -- EXIF Summary -(short)--- "));
  EXPECT_LT(at(" -- EXIF Summary -(short)--- "), at(" -- EXIF Summary -(long)---- "));
}

TEST(ExifViewer, IptcWriteKeepsEveryOtherByteOfTheFile) {
  PhotoSpec spec;
  spec.Comment = "pier";
  spec.Iptc = {{"ObjectName", "Harbour"}, {"Caption", "Boats at dusk"}, {"Keywords", "sea"}};
  const std::string file = WritePhoto(spec);
  const std::string before = vl::test::ReadFileBytes(file);

  TExifViewer viewer;
  viewer.LoadFile(file);
  const std::vector<TIptcField> fields = viewer.IptcFields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[1].Label, "Caption/Abstract");
  EXPECT_EQ(fields[1].Value, "Boats at dusk");
  EXPECT_EQ(fields[1].MaxBytes, 2000u);
  EXPECT_FALSE(fields[1].ReadOnly);
  // Commit takes pairs of field index and new text; the caption gets an ampersand and UTF-8
  // letters.
  viewer.Commit({{0, "Harbour"}, {1, "Boats at dawn & \xC3\xA9t\xC3\xA9"}, {2, "sea"}});

  const std::string after = vl::test::ReadFileBytes(file);
  EXPECT_EQ(
      vl::test::IptcOf(after),
      (std::vector<std::pair<std::string, std::string>>{
          {"ObjectName", "Harbour"}, {"Caption", "Boats at dawn & \xC3\xA9t\xC3\xA9"}, {"Keywords", "sea"}}));
  EXPECT_EQ(vl::test::ScanData(after), vl::test::ScanData(before));
  // APP0, the Exif APP1, the comment, the quantisation tables, the frame header and the Huffman
  // tables each keep their bytes.
  for (const unsigned char marker : {0xE0, 0xE1, 0xFE, 0xDB, 0xC0, 0xC4})
    EXPECT_EQ(vl::test::SegmentsWithMarker(after, marker), vl::test::SegmentsWithMarker(before, marker))
        << int(marker);
  // Nothing left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()), {}),
            1);
}

TEST(ExifViewer, UnchangedFieldsLeaveTheFileAlone) {
  PhotoSpec spec;
  spec.Iptc = {{"Caption", "Boats"}};
  const std::string file = WritePhoto(spec);
  const auto time = std::filesystem::last_write_time(file);
  // The modified time is set an hour back, so any rewrite would move it forward.
  std::filesystem::last_write_time(file, time - std::chrono::hours(1));
  TExifViewer viewer;
  viewer.LoadFile(file);
  // The same text as stored: Commit writes nothing, and the time stays as set.
  viewer.Commit({{0, "Boats"}});
  EXPECT_EQ(std::filesystem::last_write_time(file), time - std::chrono::hours(1));
}

TEST(ExifViewer, FailedWriteLeavesTheOriginal) {
  struct Case {
    const char* what;
    std::size_t otherResource;  // a large one leaves no room in the segment
    bool diskRefuses;
  };
  const Case cases[] = {
      {"the disk refuses the bytes", 0, true},
      {"the Photoshop block outgrows its segment", 65000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhotoSpec spec;
    spec.Iptc = {{"Caption", "Boats"}};
    // With 65000 bytes of thumbnail resource, a 1000-byte caption pushes the Photoshop block past
    // what one JPEG segment can hold, 65535 bytes with its length field.
    spec.OtherResourceBytes = c.otherResource;
    const std::string file = WritePhoto(spec);
    const std::string before = vl::test::ReadFileBytes(file);
    TExifViewer viewer;
    viewer.LoadFile(file);
    rlimit old{};
    if (c.diskRefuses) {
      // SIGXFSZ is ignored so that passing the size limit fails the write with an error rather
      // than ending the process; the soft limit becomes the file's present size.
      std::signal(SIGXFSZ, SIG_IGN);
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit small = old;
      small.rlim_cur = before.size();
      setrlimit(RLIMIT_FSIZE, &small);
    }
    // Both causes come out of Commit as Exception.
    EXPECT_THROW(viewer.Commit({{0, std::string(1000, 'x')}}), Exception);
    // The old limit is restored before the file is read back.
    if (c.diskRefuses) setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(vl::test::ReadFileBytes(file), before);
    // The file keeps its bytes and no partial file is left beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()), {}), 1);
  }
}

TEST(ExifViewer, ChoosingFieldsForAFileWithoutIptcAddsTheCreationTime) {
  const std::string file = WritePhoto({});
  TExifViewer viewer;
  // A fixed clock, so the stamped date and time are known.
  viewer.Clock = [] { return vl::metadata::CivilTime{2025, 3, 4, 5, 6, 7}; };
  viewer.LoadFile(file);
  auto [used, unused] = viewer.TagLists();
  EXPECT_TRUE(used.empty());
  // The tags not in use are offered sorted by their shown text.
  EXPECT_TRUE(std::is_sorted(unused.begin(), unused.end(),
                             [](const TTagItem& a, const TTagItem& b) { return a.Text < b.Text; }));

  // The first argument holds the names chosen, the second those moved back; a file without IPTC
  // also gets its creation date and time, placed first.
  viewer.ApplyTagChoice({"Headline", "City"}, {});
  EXPECT_TRUE(viewer.HasIptc());
  std::vector<std::string> labels;
  for (const TIptcField& f : viewer.IptcFields()) labels.push_back(f.Label + "=" + f.Value);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Date Created=20250304", "Time Created=050607", "Headline=", "City="}));

  // Indexes 2 and 3, since the date and time take 0 and 1.
  viewer.Commit({{2, "Storm"}, {3, "Bergen"}});
  EXPECT_EQ(vl::test::IptcOf(vl::test::ReadFileBytes(file)),
            (std::vector<std::pair<std::string, std::string>>{{"DateCreated", "20250304"},
                                                              {"TimeCreated", "050607"},
                                                              {"Headline", "Storm"},
                                                              {"City", "Bergen"}}));

  // Once the file has IPTC, choosing again keeps its creation time and drops what was moved back.
  TExifViewer again;
  // A later clock: the date and time already stored must stay, not be stamped anew.
  again.Clock = [] { return vl::metadata::CivilTime{2030, 1, 1, 0, 0, 0}; };
  again.LoadFile(file);
  auto [used2, unused2] = again.TagLists();
  std::vector<std::string> usedNames;
  for (const TTagItem& item : used2) usedNames.push_back(item.Name);
  EXPECT_EQ(usedNames, (std::vector<std::string>{"DateCreated", "TimeCreated", "City", "Headline"}));
  // City is moved back, so the empty Commit still rewrites the file without it.
  again.ApplyTagChoice({"DateCreated", "TimeCreated", "Headline"}, {"City"});
  again.Commit({});
  EXPECT_EQ(vl::test::IptcOf(vl::test::ReadFileBytes(file)),
            (std::vector<std::pair<std::string, std::string>>{
                {"DateCreated", "20250304"}, {"TimeCreated", "050607"}, {"Headline", "Storm"}}));
}

// IPTC fields and the EXIF user comment go into JPEG and TIFF files and come back, as other readers
// see them too, while the picture decodes to the same pixels.
TEST(ExifViewer, IptcAndTheUserCommentRoundTripThroughJpegAndTiffKeepingThePixels) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    bool hadIptc;
    std::string comment;
  };
  PhotoSpec bare;
  bare.Exif = false;
  PhotoSpec photo;
  photo.UserComment = "Taken by Ann";
  photo.Iptc = {{"Caption", "Boats"}};
  const Case cases[] = {
      {"JPEG with IPTC and a comment", CameraJpeg(photo), "photo.jpg", true, "Boats at the pier"},
      {"JPEG, a comment beyond ASCII", CameraJpeg(photo), "photo.jpg", true,
       "B\xC3\xA5ter ved kaia \xE2\x80\x94 \xE6\xB8\xAF"},
      {"JPEG without EXIF or IPTC", CameraJpeg(bare), "photo.jpg", false, "First words"},
      {"TIFF with IPTC, no comment yet", vl::test::TiffWithMetadata("Ann", "Boats"), "scan.tif", true,
       "Scanned by Ann"},
      {"TIFF without IPTC, a comment beyond ASCII",
       vl::picture::EncodeWithFreeImage(vl::test::CornerMarkedPicture(), "tif", 0, "scan.tif"), "scan.tif",
       false, "\xC3\x85lesund"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = vl::test::MakeTempDir("photos") / c.name;
    vl::test::WriteFileBytes(path, c.bytes);
    // Decodes the file's present bytes with FreeImage, by content first and then by name, to
    // compare pixels before and after.
    const auto decoded = [&] {
      return vl::picture::DecodeWithFreeImage(vl::test::ReadFileBytes(path), c.name,
                                              vl::picture::TypeChoice::ContentThenName, c.name);
    };
    const vl::Bitmap32 before = decoded();

    TExifViewer viewer;
    viewer.Clock = [] { return vl::metadata::CivilTime{2025, 3, 4, 5, 6, 7}; };
    viewer.LoadFile(path.string());
    // Both hold in every case, also for files without IPTC or EXIF.
    ASSERT_TRUE(viewer.IptcWritable());
    ASSERT_TRUE(viewer.UserCommentEditable());
    // A file without IPTC has no caption field until one is chosen.
    if (!c.hadIptc) viewer.ApplyTagChoice({"Caption"}, {});
    const std::vector<TIptcField> fields = viewer.IptcFields();
    const auto caption = std::find_if(fields.begin(), fields.end(),
                                      [](const TIptcField& f) { return f.Label == "Caption/Abstract"; });
    ASSERT_NE(caption, fields.end());
    EXPECT_FALSE(caption->ReadOnly);
    viewer.SetUserComment(c.comment);
    // Commit is keyed by the field's own Index.
    viewer.Commit({{caption->Index, "Boats at dusk"}});

    const std::string after = vl::test::ReadFileBytes(path);
    // The picture decodes to the same pixels.
    EXPECT_EQ(decoded(), before);
    if (c.name == std::string("photo.jpg")) {
      // For JPEG the coded scan is also byte for byte the original's.
      EXPECT_EQ(vl::test::ScanData(after), vl::test::ScanData(c.bytes));
      const auto iptc = vl::test::IptcOf(after);
      EXPECT_NE(std::find(iptc.begin(), iptc.end(),
                          std::pair<std::string, std::string>{"Caption", "Boats at dusk"}),
                iptc.end());
    } else {
      // FreeImage, which wrote none of it, reads the caption back.
      const std::vector<vl::metadata::MetadataLine> iptc = vl::metadata::ReadTiffMetadata(after).Iptc;
      EXPECT_TRUE(std::any_of(iptc.begin(), iptc.end(), [](const vl::metadata::MetadataLine& l) {
        return l.Value == "Boats at dusk";
      }));
    }
    TExifViewer again;
    again.LoadFile(path.string());
    // The comment comes back exactly, non-ASCII bytes included.
    EXPECT_EQ(again.UserComment(), c.comment);
    const std::vector<TIptcField> read = again.IptcFields();
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const TIptcField& f) {
      return f.Label == "Caption/Abstract" && f.Value == "Boats at dusk";
    }));
  }
}

// A comment that is the one shown, or nothing set, leaves the file as it was; one too long is refused.
TEST(ExifViewer, UnchangedOrRefusedCommentLeavesTheFileAlone) {
  PhotoSpec spec;
  spec.UserComment = "Taken by Ann";
  const std::string file = WritePhoto(spec);
  const std::string before = vl::test::ReadFileBytes(file);
  TExifViewer viewer;
  viewer.LoadFile(file);
  EXPECT_EQ(viewer.UserComment(), "Taken by Ann");
  // The comment already shown: nothing to change.
  viewer.SetUserComment("Taken by Ann");
  // One character past kUserCommentMaxLength throws.
  EXPECT_THROW(viewer.SetUserComment(std::string(TExifViewer::kUserCommentMaxLength + 1, 'x')), Exception);
  // An empty Commit after both leaves every byte as it was.
  viewer.Commit({});
  EXPECT_EQ(vl::test::ReadFileBytes(file), before);
}

TEST(ExifViewer, DamagedExifListsWhatLibexifFoundWrong) {
  // The first directory's link to the EXIF directory points past the end of the segment.
  std::string jpeg = CameraJpeg({});
  // In Intel order: tag 0x8769 (the Exif directory pointer), type 4 (LONG), count 1; the four
  // bytes after it are the offset.
  const std::size_t link = jpeg.find(std::string("\x69\x87\x04\x00\x01\x00\x00\x00", 8));
  ASSERT_NE(link, std::string::npos);
  // The offset becomes 0x00F00000, far beyond a segment's 65535 bytes.
  jpeg.replace(link + 8, 4, std::string("\x00\x00\xF0\x00", 4));
  const auto path = vl::test::MakeTempDir("photos") / "damaged.jpg";
  vl::test::WriteFileBytes(path, jpeg);

  TExifViewer viewer;
  viewer.LoadFile(path.string());
  const std::vector<std::string>& lines = viewer.ExifLines();
  ASSERT_GE(lines.size(), 3u);
  // The first line is libexif's complaint, after the prefix "ErrStr = ExifData: ".
  EXPECT_TRUE(lines[0].starts_with("ErrStr = ExifData: ")) << lines[0];
  // What the intact directory holds is still shown.
  EXPECT_EQ(lines[1], "Manufacturer: FUJIFILM");
  EXPECT_EQ(lines[2], "Model: FinePix X100");
}
