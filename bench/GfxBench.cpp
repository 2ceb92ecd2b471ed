// Picture loading beside libjpeg-turbo's own tools on the same generated 24-megapixel JPEG:
// fitting it into 1920x1080 beside `djpeg -scale 1/2` (the decoding floor), ImageMagick's
// `convert -resize` and `vipsthumbnail`; a 160x120 thumbnail beside `djpeg -scale 1/8`; and the plain
// resample of 24 MP to 1080p in megapixels per second. BM_FitInto1080_Ratios prints the image
// machine's fit against `djpeg -scale 1/2` and `vl-gfx convert --fit` against `vipsthumbnail`. The external
// tools run as processes when they are installed and are skipped otherwise.
//
// BM_LargePng_PeakMemory loads an 11000 x 12000 PNG (generated once into the build folder) and
// reports peak memory beside the decoded size (4 bytes a pixel): the image machine's load alone (in a
// child process, less what the child held before), `vl-gfx convert` to BMP and to JPEG (both written
// a row at a time) and `vl-gfx convert --fit 160x120` (a thumbnail), each beside ImageMagick's
// `convert` doing the same to the same file, the programs' peaks as GNU time reports them, with the
// machine's load average, which the timings (not the peaks) depend on; `vl-gfx convert` to JPEG also
// beside libvips' `vips copy` to JPEG.
//
// BM_Panorama_PeakMemory fits a 20000 x 15000 panorama (a PNG and a baseline JPEG, generated once a row
// at a time), beyond the whole decode's cap, to a thumbnail and to full HD with `vl-gfx convert --fit`
// beside `vipsthumbnail -s`, each program's peak through GNU time, with the load average.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <png.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "BenchPictures.h"
#include "PeakMemory.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegWriter.h"

extern char** environ;

namespace {

constexpr int kWidth = vl::bench::kCameraWidth, kHeight = vl::bench::kCameraHeight;
using vl::bench::Folder;

const std::string& JpegFile() {
  return vl::bench::CameraJpeg();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Installed(const std::string& program) {
  return ::access(program.c_str(), X_OK) == 0;
}

// One run of the program to its end: wall-clock and processor milliseconds (user and system of the
// child); -1 wall when it cannot start.
struct ProcessTimes {
  double wallMs = -1, cpuMs = 0;
};
ProcessTimes TimedRunWithCpu(const std::vector<std::string>& args) {
  ProcessTimes times;
  if (!Installed(args[0])) return times;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    times.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    times.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
  }
  posix_spawn_file_actions_destroy(&actions);
  return times;
}

// One run of the program to its end, in milliseconds of wall-clock time; -1 when it cannot start.
double TimedRun(const std::vector<std::string>& args) {
  return TimedRunWithCpu(args).wallMs;
}

// Runs the program with its arguments, output to /dev/null, and waits for it, once per iteration.
void Run(benchmark::State& state, const std::vector<std::string>& args) {
  if (!Installed(args[0])) {
    state.SkipWithError((args[0] + " is not installed").c_str());
    return;
  }
  for (auto _ : state) {
    if (TimedRun(args) < 0) {
      state.SkipWithError("spawn failed");
      break;
    }
  }
}

void BM_FitInto1080_Ours(benchmark::State& state) {
  const std::string& file = JpegFile();
  for (auto _ : state) {
    vl::Bitmap32 fitted = vl::picture::LoadJpegFitted(ReadAll(file), 1920, 1080, file);
    benchmark::DoNotOptimize(fitted.Bits());
  }
}

void BM_FitInto1080_MachineLoadThenResize(benchmark::State& state) {
  const std::string& file = JpegFile();
  for (auto _ : state) {
    GfxMachine().LoadFromFile(file);
    GfxMachine().Resize(1920, 1080, true);
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
  }
}

void BM_FitInto1080_MachineLoadFitted(benchmark::State& state) {
  const std::string& file = JpegFile();
  for (auto _ : state) {
    GfxMachine().LoadFromFileFitted(file, 1920, 1080);
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
  }
}

// The image machine's fitted load beside `djpeg -scale 1/2`, and `vl-gfx convert --fit` beside
// `vipsthumbnail` as whole processes, each pair in the same iteration so the ratios hold on a busy
// machine.
void BM_FitInto1080_Ratios(benchmark::State& state) {
  const std::string& file = JpegFile();
  const std::string out = (Folder() / "fit.bmp").string(), vipsOut = (Folder() / "vips.bmp").string();
  double machine = 0, djpeg = 0, tool = 0, vips = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    GfxMachine().LoadFromFileFitted(file, 1920, 1080);
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
    machine += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    djpeg += TimedRun({"/usr/bin/djpeg", "-scale", "1/2", "-outfile", "/dev/null", file});
    tool += TimedRun({VL_GFX_TOOL, "convert", file, out, "--fit", "1920x1080"});
    vips += TimedRun({"/usr/bin/vipsthumbnail", "-s", "1920x1080", "-o", vipsOut, file});
  }
  if (djpeg < 0 || vips < 0) {
    state.SkipWithError("djpeg (libjpeg-turbo-progs) or vipsthumbnail (libvips-tools) is not installed");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["machine_ms"] = machine / n;
  state.counters["djpeg_half_ms"] = djpeg / n;
  state.counters["machine_per_djpeg"] = machine / djpeg;
  state.counters["vl_gfx_ms"] = tool / n;
  state.counters["vipsthumbnail_ms"] = vips / n;
  state.counters["vl_gfx_per_vips"] = tool / vips;
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The image machine's fitted load beside `djpeg -scale 1/2`, one after the other in each iteration,
// for a busy machine: the ratio of each pair's wall-clock times, whose median and least stay steadier
// than a ratio of sums, and the least wall-clock time of each; "sequential_ratio_median" is that of
// the decode at half the size followed by the resize, one after the other. Beside them the processor
// time: the machine's calling thread, all of its threads (the resample runs on others while the
// caller decodes), and djpeg's.
void BM_FitInto1080_PairedWithDjpeg(benchmark::State& state) {
  const std::string& file = JpegFile();
  if (!Installed("/usr/bin/djpeg")) {
    state.SkipWithError("djpeg (libjpeg-turbo-progs) is not installed");
    return;
  }
  std::vector<double> ratios, sequentialRatios;
  double machineMin = 1e300, djpegMin = 1e300, machineCpu = 0, machineAllCpu = 0, djpegCpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuMs(CLOCK_THREAD_CPUTIME_ID), allCpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    GfxMachine().LoadFromFileFitted(file, 1920, 1080);
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
    machineCpu += CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu;
    machineAllCpu += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - allCpu;
    const double machine =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The same picture decoded whole at half its size and only then resized, as upright photos once
    // were.
    const auto sequentialStart = std::chrono::steady_clock::now();
    GfxMachine().SetCurrentCopy(TGfxMachine::DecodeJpegFileScaled(file, 2));
    GfxMachine().Resize(1920, 1080, true);
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
    const double sequential =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sequentialStart).count();
    const ProcessTimes djpeg =
        TimedRunWithCpu({"/usr/bin/djpeg", "-scale", "1/2", "-outfile", "/dev/null", file});
    sequentialRatios.push_back(sequential / djpeg.wallMs);
    djpegCpu += djpeg.cpuMs;
    ratios.push_back(machine / djpeg.wallMs);
    machineMin = std::min(machineMin, machine);
    djpegMin = std::min(djpegMin, djpeg.wallMs);
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(sequentialRatios.begin(), sequentialRatios.end());
  state.counters["sequential_ratio_median"] = sequentialRatios[sequentialRatios.size() / 2];
  const double n = static_cast<double>(ratios.size());
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
  state.counters["ratio_least"] = ratios.front();
  state.counters["machine_least_ms"] = machineMin;
  state.counters["djpeg_least_ms"] = djpegMin;
  state.counters["machine_thread_cpu_ms"] = machineCpu / n;
  state.counters["machine_all_cpu_ms"] = machineAllCpu / n;
  state.counters["djpeg_cpu_ms"] = djpegCpu / n;
}

void BM_FitInto1080_DjpegHalf(benchmark::State& state) {
  Run(state, {"/usr/bin/djpeg", "-scale", "1/2", "-outfile", "/dev/null", JpegFile()});
}

void BM_FitInto1080_ImageMagick(benchmark::State& state) {
  Run(state, {"/usr/bin/convert", JpegFile(), "-resize", "1920x1080", "ppm:/dev/null"});
}

void BM_FitInto1080_Vipsthumbnail(benchmark::State& state) {
  Run(state,
      {"/usr/bin/vipsthumbnail", "-s", "1920x1080", "-o", (Folder() / "vips.ppm").string(), JpegFile()});
}

void BM_Thumbnail160_MachineThumbnailMode(benchmark::State& state) {
  const std::string& file = JpegFile();
  GfxMachine().ThumbnailMode = true;
  for (auto _ : state) {
    GfxMachine().LoadFromFile(file);
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
  }
  GfxMachine().ThumbnailMode = false;
}

void BM_Thumbnail160_Ours(benchmark::State& state) {
  const std::string& file = JpegFile();
  for (auto _ : state) {
    vl::Bitmap32 thumb = vl::picture::LoadJpegFitted(ReadAll(file), 160, 120, file);
    benchmark::DoNotOptimize(thumb.Bits());
  }
}

void BM_Thumbnail160_DjpegEighth(benchmark::State& state) {
  Run(state, {"/usr/bin/djpeg", "-scale", "1/8", "-outfile", "/dev/null", JpegFile()});
}

void BM_Resample24MPTo1080(benchmark::State& state) {
  vl::Bitmap32 picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; x += 7) picture.ScanLine(y)[x] = 0xFF000000u | static_cast<unsigned>(x * y);
  for (auto _ : state) {
    vl::Bitmap32 out = vl::Resized(picture, 1620, 1080, static_cast<vl::ResampleFilter>(state.range(0)));
    benchmark::DoNotOptimize(out.Bits());
  }
  state.counters["MP/s"] =
      benchmark::Counter(state.iterations() * (kWidth * double{kHeight}) / 1e6, benchmark::Counter::kIsRate);
}

constexpr int kLargeWidth = 11000, kLargeHeight = 12000;

// An 11000 x 12000 busy PNG, written once beside the camera pictures in the build folder.
const std::string& LargePng() {
  static const std::string file = [] {
    const std::string path = vl::bench::CameraPicturesFolder() + "-large-11000x12000-z6.png";
    if (std::filesystem::exists(path)) return path;
    std::fprintf(stderr, "Generating %s (once)...\n", path.c_str());
    vl::Bitmap32 picture = vl::bench::TexturedPicture(kLargeWidth, kLargeHeight, 5);
    {
      QImageWriter writer(QString::fromStdString(path + ".part"), "png");
      if (!writer.write(picture.View(QImage::Format_RGB32))) std::abort();
    }
    std::filesystem::rename(path + ".part", path);
    return path;
  }();
  return file;
}

// The image machine's whole load of the file in a child process: its peak resident memory less what
// it held before.
long MachineLoadPeakKb(const std::string& file) {
  return vl::bench::ChildPeakGrowthKb([&] {
    GfxMachine().LoadFromFile(file);
    return !GfxMachine().LoadFailed;
  });
}

// The peak resident memory of a program run, through GNU time: a process started straight from this
// large one would be charged this one's peak too (Linux carries it over the exec), while time starts
// the program from its own small process. -1 when time (Debian package time) is missing.
long PeakKb(std::vector<std::string> args) {
  const std::string report = (Folder() / "peak.txt").string();
  args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
  if (TimedRun(args) < 0) return -1;
  std::ifstream in(report);
  long kb = -1;
  in >> kb;
  return kb;
}

void BM_LargePng_PeakMemory(benchmark::State& state) {
  const std::string& file = LargePng();
  const std::string out = (Folder() / "large.bmp").string(), thumb = (Folder() / "thumb.bmp").string();
  const std::string outJpeg = (Folder() / "large.jpg").string();
  const std::string imOut = (Folder() / "im-large.bmp").string(),
                    imThumb = (Folder() / "im-thumb.bmp").string();
  const std::string imOutJpeg = (Folder() / "im-large.jpg").string();
  const std::string vipsOutJpeg = (Folder() / "vips-large.jpg").string();
  long load = 0, convert = -1, convertJpeg = -1, fit = -1, imConvert = -1, imConvertJpeg = -1, imFit = -1,
       vipsCopyJpeg = -1;
  double loadAverage[1] = {-1};
  for (auto _ : state) {
    load = MachineLoadPeakKb(file);
    convert = PeakKb({VL_GFX_TOOL, "convert", file, out});
    std::filesystem::remove(out);
    convertJpeg = PeakKb({VL_GFX_TOOL, "convert", file, outJpeg});
    std::filesystem::remove(outJpeg);
    fit = PeakKb({VL_GFX_TOOL, "convert", file, thumb, "--fit", "160x120"});
    if (Installed("/usr/bin/vips")) {
      vipsCopyJpeg = PeakKb({"/usr/bin/vips", "copy", file, vipsOutJpeg});
      std::filesystem::remove(vipsOutJpeg);
    }
    if (Installed("/usr/bin/convert")) {
      imConvert = PeakKb({"/usr/bin/convert", file, imOut});
      std::filesystem::remove(imOut);
      imConvertJpeg = PeakKb({"/usr/bin/convert", file, imOutJpeg});
      std::filesystem::remove(imOutJpeg);
      imFit = PeakKb({"/usr/bin/convert", file, "-thumbnail", "160x120", imThumb});
    }
    ::getloadavg(loadAverage, 1);
  }
  if (convert < 0) {
    state.SkipWithError("/usr/bin/time (Debian package time) is missing");
    return;
  }
  const double decodedMb = kLargeWidth * double{kLargeHeight} * 4 / 1e6;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["decoded_MB"] = decodedMb;
  state.counters["machine_load_MB"] = load / 1e3;
  state.counters["machine_load_per_decoded"] = load / 1e3 / decodedMb;
  state.counters["vl_gfx_convert_MB"] = convert / 1e3;
  state.counters["vl_gfx_convert_per_decoded"] = convert / 1e3 / decodedMb;
  state.counters["vl_gfx_convert_jpg_MB"] = convertJpeg / 1e3;
  state.counters["vl_gfx_convert_jpg_per_decoded"] = convertJpeg / 1e3 / decodedMb;
  state.counters["vl_gfx_fit160_MB"] = fit / 1e3;
  state.counters["load_avg_1min"] = loadAverage[0];
  if (vipsCopyJpeg > 0) {
    state.counters["vips_copy_jpg_MB"] = vipsCopyJpeg / 1e3;
    state.counters["vl_gfx_convert_jpg_per_vips_copy"] = double(convertJpeg) / vipsCopyJpeg;
  }
  if (imConvert >= 0) {
    state.counters["im_convert_MB"] = imConvert / 1e3;
    state.counters["im_convert_jpg_MB"] = imConvertJpeg / 1e3;
    state.counters["vl_gfx_convert_jpg_per_im"] = double(convertJpeg) / imConvertJpeg;
    state.counters["im_thumbnail_MB"] = imFit / 1e3;
    state.counters["vl_gfx_convert_per_im"] = double(convert) / imConvert;
    state.counters["vl_gfx_fit160_per_im"] = double(fit) / imFit;
  }
}
constexpr int kPanoramaWidth = 20000, kPanoramaHeight = 15000;

// The panorama's pixel: smooth gradients with large blocks, as a stitched landscape is mostly sky and
// broad shapes (a busy picture of this size would make a file of hundreds of megabytes).
vl::Color32 PanoramaPixel(int x, int y) {
  return vl::Color32FromARGB(255, x * 255 / kPanoramaWidth, y * 255 / kPanoramaHeight,
                             ((x / 512 + y / 512) & 1) * 96 + (x + y) % 97);
}

// A 20000 x 15000 panorama as a PNG (Arg 0) or a baseline JPEG at quality 90 (Arg 1), written once a
// row at a time beside the camera pictures in the build folder.
const std::string& Panorama(bool jpeg) {
  static std::string files[2];
  std::string& file = files[jpeg ? 1 : 0];
  if (!file.empty()) return file;
  file =
      vl::bench::CameraPicturesFolder() + (jpeg ? "-panorama-20000x15000.jpg" : "-panorama-20000x15000.png");
  if (std::filesystem::exists(file)) return file;
  std::fprintf(stderr, "Generating %s (once)...\n", file.c_str());
  const std::string part = file + ".part";
  if (jpeg) {
    std::ofstream out(part, std::ios::binary);
    vl::picture::WriteJpegRows(
        kPanoramaWidth, kPanoramaHeight, 90, part,
        [](int y, vl::Color32* row) {
          for (int x = 0; x < kPanoramaWidth; ++x) row[x] = PanoramaPixel(x, y);
        },
        [&out](std::string_view bytes) {
          out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
  } else {
    std::FILE* out = std::fopen(part.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (out == nullptr || png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) std::abort();
    png_init_io(png, out);
    png_set_IHDR(png, info, kPanoramaWidth, kPanoramaHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(kPanoramaWidth) * 3);
    for (int y = 0; y < kPanoramaHeight; ++y) {
      for (int x = 0; x < kPanoramaWidth; ++x) {
        const vl::Color32 c = PanoramaPixel(x, y);
        row[3 * x] = static_cast<png_byte>(vl::RedOf(c));
        row[3 * x + 1] = static_cast<png_byte>(vl::GreenOf(c));
        row[3 * x + 2] = static_cast<png_byte>(vl::BlueOf(c));
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
  }
  std::filesystem::rename(part, file);
  return file;
}

// A 300-megapixel panorama (PNG or JPEG), beyond the whole decode's cap, fitted as the Files tab's
// thumbnail (160 x 120) and as the previewer and a show at full HD show it (1920 x 1080): the peak of
// `vl-gfx convert --fit`, whose fitted load is the row-by-row decode those take, beside
// `vipsthumbnail -s` on the same file, both started through GNU time, with the load average.
void BM_Panorama_PeakMemory(benchmark::State& state) {
  const bool jpeg = state.range(0) == 1;
  const std::string& file = Panorama(jpeg);
  const std::string ours = (Folder() / "panorama-fit.jpg").string();
  const std::string theirs = (Folder() / "panorama-vips.jpg").string();
  long thumb = -1, screen = -1, vipsThumb = -1, vipsScreen = -1;
  double loadAverage[1] = {-1};
  for (auto _ : state) {
    thumb = PeakKb({VL_GFX_TOOL, "convert", file, ours, "--fit", "160x120"});
    screen = PeakKb({VL_GFX_TOOL, "convert", file, ours, "--fit", "1920x1080"});
    if (Installed("/usr/bin/vipsthumbnail")) {
      vipsThumb = PeakKb({"/usr/bin/vipsthumbnail", file, "-s", "160x120", "-o", theirs});
      vipsScreen = PeakKb({"/usr/bin/vipsthumbnail", file, "-s", "1920x1080", "-o", theirs});
    }
    ::getloadavg(loadAverage, 1);
  }
  if (thumb < 0) {
    state.SkipWithError("/usr/bin/time (Debian package time) is missing");
    return;
  }
  const QSize fitted = QImage(QString::fromStdString(ours)).size();
  if (fitted != QSize(1440, 1080)) state.SkipWithError("the fitted panorama is not 1440 x 1080");
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["vl_gfx_fit160_MB"] = thumb / 1e3;
  state.counters["vl_gfx_fit1080_MB"] = screen / 1e3;
  state.counters["load_avg_1min"] = loadAverage[0];
  if (vipsThumb > 0) {
    state.counters["vipsthumbnail160_MB"] = vipsThumb / 1e3;
    state.counters["vipsthumbnail1080_MB"] = vipsScreen / 1e3;
    state.counters["fit160_per_vipsthumbnail"] = double(thumb) / vipsThumb;
    state.counters["fit1080_per_vipsthumbnail"] = double(screen) / vipsScreen;
  }
}

BENCHMARK(BM_FitInto1080_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitInto1080_MachineLoadThenResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitInto1080_MachineLoadFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitInto1080_Ratios)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_FitInto1080_PairedWithDjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_FitInto1080_DjpegHalf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FitInto1080_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FitInto1080_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Thumbnail160_MachineThumbnailMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail160_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail160_DjpegEighth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resample24MPTo1080)
    ->Arg(static_cast<int>(vl::ResampleFilter::Linear))
    ->Arg(static_cast<int>(vl::ResampleFilter::Box))
    ->Arg(static_cast<int>(vl::ResampleFilter::Lanczos))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePng_PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Panorama_PeakMemory)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  vl::bench::KeepQtRuntimeInScratch();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
