/*
 * Makes a fixed set of camera-like JPEG files once, then hands out their descriptions. Plan lists
 * the 40 pictures in kSpecs order with their names, sizes and orientations. StampText turns that
 * list into the text that CameraPictures compares with the stamp file, while it holds an exclusive
 * lock that sits beside the folder. On a mismatch or a missing file, Generate clears the folder
 * and, on a few threads, renders each Scene, encodes it, puts an ExifPayload segment right after
 * the start marker and writes the file atomically. Each scene and payload follows from the
 * picture's index alone.
 */
#include "CameraPictures.h"

#include <fcntl.h>
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "ExifEntries.h"
#include "platform/Bitmap32.h"
#include "platform/picture/FreeImageCodec.h"

namespace vl::bench {

namespace {

namespace fs = std::filesystem;

// Changing anything about the pictures changes this, so the stamp no longer matches.
constexpr char kSetVersion[] = "camera pictures 1";
// The JPEG quality for every picture, both those of the set and those from WriteCameraJpeg.
constexpr int kQuality = 92;

struct Spec {
  int width, height, count;
};
// 40 pictures: the sizes of full-frame, APS-C and phone cameras and some smaller exports.
constexpr Spec kSpecs[] = {
    {6000, 4000, 4}, {4000, 3000, 14}, {3264, 2448, 6}, {3000, 2000, 8}, {1920, 1280, 8}};

// A small fast generator, seeded per picture so every picture differs.
struct Random {
  std::uint64_t state;
  std::uint32_t Next() {
    // A 64-bit linear congruential step; the next line keeps only the top 31 bits, because the low
    // bits of such a generator repeat with short periods.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
  // n must be positive. Scene calls Below(width / 8) and Below(height / 2), so it needs a width
  // and a height of at least 8.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

int Clamp255(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// A scene: sky over ground with a horizon, a few dozen objects (discs and boxes) with hard edges,
// ground texture and sensor noise on every pixel.
Bitmap32 Scene(int width, int height, std::uint64_t seed) {
  // The whole layout and all the noise of a picture come from this one state, so equal seeds give
  // equal pixels.
  Random r{seed * 0x9E3779B97F4A7C15ULL + 1};
  // The horizon falls somewhere in the middle half. For example, a height of 4000 puts it between
  // rows 1000 and 2999.
  const int horizon = height / 4 + r.Below(height / 2);
  const int skyTop[3] = {40 + r.Below(80), 90 + r.Below(80), 170 + r.Below(80)};
  const int skyLow[3] = {150 + r.Below(100), 170 + r.Below(80), 200 + r.Below(55)};
  const int ground[3] = {40 + r.Below(120), 60 + r.Below(120), 20 + r.Below(80)};
  struct Shape {
    bool disc;
    int x, y, rx, ry;
    int color[3];
  };
  // Between 24 and 47 objects.
  std::vector<Shape> shapes(24 + static_cast<std::size_t>(r.Below(24)));
  for (Shape& s : shapes) {
    s.disc = r.Below(2) == 0;
    // Radii run from 1/60 of the side up to about 1/60 + 1/8 of it. For a width of 6000 that is
    // 100 to 849.
    s.rx = width / 60 + r.Below(width / 8);
    s.ry = height / 60 + r.Below(height / 8);
    s.x = r.Below(width);
    s.y = r.Below(height);
    for (int& c : s.color) c = r.Below(256);
  }
  // One period of a sine curve, within ±28, used as the ground's stripe profile.
  std::array<int, 1024> wave{};
  for (int i = 0; i < 1024; ++i)
    wave[static_cast<std::size_t>(i)] = static_cast<int>(28 * std::sin(i * 6.2831853 / 1024));
  // These are drawn per picture, so the ground stripes differ in direction and scale from one
  // picture to the next.
  const int fx = 3 + r.Below(29), fy = 5 + r.Below(37), shift = 9 + r.Below(4);

  Bitmap32 picture(width, height);
  std::vector<int> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int* p = &row[static_cast<std::size_t>(x) * 3];
      if (y < horizon) {
        // A linear blend from skyTop at row 0 to skyLow at the horizon; the max keeps a horizon of
        // 0 from dividing by zero.
        for (int c = 0; c < 3; ++c) p[c] = skyTop[c] + (skyLow[c] - skyTop[c]) * y / std::max(1, horizon);
      } else {
        // The & 1023 wraps the index into the table. The (x*y)>>shift term bends the stripes so
        // they are not straight.
        const int t = wave[static_cast<std::size_t>((x * fx + y * fy + ((x * y) >> shift)) & 1023)];
        // This darkens the ground by up to 60 toward the bottom edge.
        const int shade = (y - horizon) * 60 / std::max(1, height - horizon);
        for (int c = 0; c < 3; ++c) p[c] = ground[c] + t - shade;
      }
    }
    // Objects are painted over the background row by row, in vector order, so later objects cover
    // earlier ones.
    for (const Shape& s : shapes) {
      const int dy = y - s.y;
      if (dy < -s.ry || dy > s.ry) continue;
      int half = s.rx;
      // The ellipse's half width at this row. dy = 0 gives rx, dy = ±ry gives 0, and dy = 0.6·ry
      // gives 0.8·rx.
      if (s.disc) half = static_cast<int>(s.rx * std::sqrt(1.0 - double(dy) * dy / (double(s.ry) * s.ry)));
      // Clipped to the picture; x1 is exclusive.
      const int x0 = std::max(0, s.x - half), x1 = std::min(width, s.x + half);
      for (int x = x0; x < x1; ++x) {
        // Shaded across the object, so it has form, not a flat fill.
        const int light = (x - s.x) * 40 / std::max(1, s.rx) + dy * 20 / std::max(1, s.ry);
        // These values may leave 0..255; Clamp255 brings them back when the row is written out.
        for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x) * 3 + c] = s.color[c] - light;
      }
    }
    Color32* out = picture.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      // One draw per pixel. Bits 0–3 give a brightness noise of -8..7 on all channels, and bits
      // 4–5 and 6–7 add -1..2 to red and to blue alone.
      const std::uint32_t n = r.Next();
      const int luma = static_cast<int>(n & 15) - 8;
      const int* p = &row[static_cast<std::size_t>(x) * 3];
      out[x] =
          Color32FromARGB(255, Clamp255(p[0] + luma + static_cast<int>((n >> 4) & 3) - 1),
                          Clamp255(p[1] + luma), Clamp255(p[2] + luma + static_cast<int>((n >> 6) & 3) - 1));
    }
  }
  return picture;
}

void AddLong(ExifData* ed, ExifIfd ifd, ExifTag tag, unsigned value) {
  unsigned char b[4];
  // The value is stored in the EXIF data's own byte order, as one LONG.
  exif_set_long(b, exif_data_get_byte_order(ed), value);
  vl::test::AddExifEntry(ed, ifd, tag, EXIF_FORMAT_LONG, 1, b, 4);
}

// The APP1 payload ("Exif\0\0" and the TIFF structure) a camera would write for the picture.
std::string ExifPayload(int index, int width, int height, int orientation) {
  ExifData* ed = exif_data_new();
  // Every third picture is big-endian and the rest are little-endian, so readers meet both orders.
  exif_data_set_byte_order(ed, index % 3 == 0 ? EXIF_BYTE_ORDER_MOTOROLA : EXIF_BYTE_ORDER_INTEL);
  const char* const models[] = {"BX-24", "BX-12 Mark II", "Pocket 8", "Field 20"};
  vl::test::AddExifText(ed, EXIF_IFD_0, EXIF_TAG_MAKE, "Bench Optics");
  vl::test::AddExifText(ed, EXIF_IFD_0, EXIF_TAG_MODEL, models[index % 4]);
  vl::test::AddExifShort(ed, EXIF_IFD_0, EXIF_TAG_ORIENTATION, static_cast<unsigned short>(orientation));
  char when[32];
  // Month 1–12, day 1–28 and hour 8–19, all derived from the index.
  std::snprintf(when, sizeof when, "2024:%02d:%02d %02d:%02d:%02d", 1 + index % 12, 1 + index % 28,
                8 + index % 12, index * 7 % 60, index * 13 % 60);
  vl::test::AddExifText(ed, EXIF_IFD_0, EXIF_TAG_DATE_TIME, when);
  vl::test::AddExifText(ed, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, when);
  // The exposure time is 1/30 with the denominator doubled index % 6 times, so it runs from 1/30
  // down to 1/960.
  vl::test::AddExifRational(ed, EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 30u << (index % 6));
  // Stored in tenths, so f/2.8 to f/5.6.
  vl::test::AddExifRational(ed, EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 28 + 4 * (index % 8), 10);
  vl::test::AddExifShort(ed, EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS,
                         static_cast<unsigned short>(100u << (index % 5)));
  // A focal length of 18 to 81 mm.
  vl::test::AddExifRational(ed, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, 18 + 7 * (index % 10), 1);
  AddLong(ed, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, static_cast<unsigned>(width));
  AddLong(ed, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, static_cast<unsigned>(height));
  return vl::test::SavedAndReleased(ed);
}

// The JPEG with the EXIF segment first after the start marker, as cameras write it.
std::string WithExif(const std::string& jpeg, const std::string& payload) {
  // The segment length counts its own two bytes plus the payload, big-endian in two bytes, so the
  // payload must stay under 65534 bytes.
  const std::size_t length = payload.size() + 2;
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  // The first two bytes are the start-of-image marker; APP1 goes right after them, ahead of every
  // segment the encoder wrote.
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

// The index seeds both Scene and ExifPayload, and it also picks the name and the orientation.
struct Planned {
  CameraPicture picture;
  int index;
};

std::vector<Planned> Plan() {
  std::vector<Planned> plan;
  // The orientations cycle every eight pictures: five upright ones, and one each of 6, 8 and 3.
  const int orientations[] = {1, 1, 6, 1, 8, 1, 3, 1};
  int index = 0;
  for (const Spec& spec : kSpecs) {
    for (int i = 0; i < spec.count; ++i, ++index) {
      char name[32];
      // Names run from IMG_1001.JPG to IMG_1040.JPG in kSpecs order, which puts the largest sizes
      // first.
      std::snprintf(name, sizeof name, "IMG_%04d.JPG", 1001 + index);
      Planned p;
      p.picture.path = (fs::path(CameraPicturesFolder()) / name).string();
      p.picture.width = spec.width;
      p.picture.height = spec.height;
      p.picture.orientation = orientations[index % 8];
      p.index = index;
      plan.push_back(p);
    }
  }
  return plan;
}

// The stamp holds kSetVersion plus each file's name, size and orientation, so a change to kSpecs
// or to the orientations also stops it from matching.
std::string StampText(const std::vector<Planned>& plan) {
  std::string text = std::string(kSetVersion) + "\n";
  for (const Planned& p : plan)
    text += fs::path(p.picture.path).filename().string() + " " + std::to_string(p.picture.width) + "x" +
            std::to_string(p.picture.height) + " " + std::to_string(p.picture.orientation) + "\n";
  return text;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as empty, which never equals a stamp because a stamp always starts with
  // kSetVersion.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written beside the target and renamed over it, so a run stopped midway leaves no half file.
void WriteAtomically(const std::string& path, const std::string& bytes) {
  // The temporary file sits in the same folder, so the rename stays on one filesystem and replaces
  // the target in one step.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // On failure this throws and leaves the .part file behind.
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
  }
  fs::rename(temporary, path);
}

void Generate(const std::vector<Planned>& plan) {
  std::fprintf(stderr, "Generating %zu camera pictures into %s (once)...\n", plan.size(),
               CameraPicturesFolder().c_str());
  // The folder is cleared first, so no file of an earlier set remains.
  fs::remove_all(CameraPicturesFolder());
  fs::create_directories(CameraPicturesFolder());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each thread takes indexes from the shared atomic counter, so every picture is made exactly
    // once, whichever thread gets it.
    for (std::size_t i = next++; i < plan.size(); i = next++) {
      const Planned& p = plan[i];
      const Bitmap32 scene =
          Scene(p.picture.width, p.picture.height, static_cast<std::uint64_t>(p.index) + 1);
      const std::string jpeg = picture::EncodeWithFreeImage(scene, "jpg", kQuality, p.picture.path);
      WriteAtomically(p.picture.path, WithExif(jpeg, ExifPayload(p.index, p.picture.width, p.picture.height,
                                                                 p.picture.orientation)));
    }
  };
  std::vector<std::thread> threads;
  // Half the cores, clamped to 1..4. For example, 16 cores give 4 threads and 2 cores give 1; a
  // reported 0 also gives 1.
  const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
  // Only count - 1 threads are started, because the calling thread works too.
  for (unsigned i = 1; i < count; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

}  // namespace

const std::string& CameraPicturesFolder() {
  static const std::string folder = VL_BENCH_PICTURES_DIR;
  return folder;
}

const std::vector<CameraPicture>& CameraPictures() {
  static const std::vector<CameraPicture> pictures = [] {
    const std::vector<Planned> plan = Plan();
    // The stamp lies beside the folder, not inside it, so the folder can be removed without losing
    // it.
    const std::string stamp = CameraPicturesFolder() + ".stamp", expected = StampText(plan);
    fs::create_directories(fs::path(CameraPicturesFolder()).parent_path());
    const int lock = ::open((CameraPicturesFolder() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    // Processes that start together wait here. Once the first one finishes, the others find a
    // matching stamp and skip generation. If the lock file cannot be opened, the code goes on
    // without a lock.
    if (lock >= 0) ::flock(lock, LOCK_EX);
    bool current = ReadAll(stamp) == expected;
    // A matching stamp is not enough: every file must also exist.
    for (const Planned& p : plan) current = current && fs::exists(p.picture.path);
    if (!current) {
      // The stamp is removed before generating and written after it, so a run stopped midway
      // leaves no stamp and the next run makes the set anew.
      fs::remove(stamp);
      Generate(plan);
      WriteAtomically(stamp, expected);
    }
    // Closing the descriptor releases the lock.
    if (lock >= 0) ::close(lock);
    std::vector<CameraPicture> result;
    for (const Planned& p : plan) result.push_back(p.picture);
    return result;
  }();
  return pictures;
}

void WriteCameraJpeg(const std::string& path, int width, int height, int seed) {
  // Seeds beyond the set's own indexes, so these pictures differ from the set's too.
  const int index = 1000 + seed;
  const Bitmap32 scene = Scene(width, height, static_cast<std::uint64_t>(index) + 1);
  const std::string jpeg = picture::EncodeWithFreeImage(scene, "jpg", kQuality, path);
  WriteAtomically(path, WithExif(jpeg, ExifPayload(index, width, height, 1)));
}

const CameraPicture& CameraPictureOfSize(int width, int height) {
  // A linear search in plan order, returning the first picture stored at that width and height.
  for (const CameraPicture& p : CameraPictures())
    if (p.width == width && p.height == height) return p;
  throw std::runtime_error("no camera picture of " + std::to_string(width) + "x" + std::to_string(height));
}

}  // namespace vl::bench
