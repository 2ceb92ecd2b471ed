// Writes a sheet of a transition's frames: the picture at progress 0, 0.25, 0.5, 0.75 and 1, side by
// side, going from one generated picture to another. This is how a person looks at the effects.
//
//   vl-transition-sheet --id N [--size WxH] --out sheet.png
//   vl-transition-sheet --all [--size WxH] --out-dir D      (one sheet per catalogue entry)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QImage>

#include "model/transitions/WipesDefs_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "platform/Bitmap32.h"
#include "platform/effects/TransitionEffect.h"
#include "platform/picture/ImageFileSave.h"
#include "pool/Exceptions.h"
#include "pool/Random.h"

namespace {

// Width of the white columns between frames; with the default 160-pixel frames the sheet is 5 *
// 160 + 4 * 4 = 816 pixels wide.
constexpr int kGap = 4;
// One frame per value, placed left to right in this order.
constexpr double kProgressSteps[] = {0.0, 0.25, 0.5, 0.75, 1.0};
// Upper bound that ParseSize puts on each side of --size.
constexpr int kMaxSide = 4096;

// The old picture: warm diagonal gradient with a dark grid.
vl::Bitmap32 MakeOldPicture(int w, int h) {
  vl::Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool grid = (x % 16 == 0) || (y % 16 == 0);
      // Grid lines fall on every x or y that is a multiple of 16, including row and column 0;
      // elsewhere red climbs left to right, e.g. x = 80 of 160 gives 200 + 55 * 80 / 160 = 227.
      const int r = grid ? 90 : 200 + 55 * x / std::max(1, w);
      const int g = grid ? 40 : 60 + 160 * y / std::max(1, h);
      b.SetPixel(x, y, vl::Color32FromARGB(255, r, g, grid ? 20 : 40));
    }
  }
  return b;
}

// The new picture: cool gradient with light diagonal stripes and a disc in the middle.
vl::Bitmap32 MakeNewPicture(int w, int h) {
  vl::Bitmap32 b(w, h);
  // The disc's radius is a quarter of the shorter side, so 160x120 gives radius 30 around (80,
  // 60).
  const int cx = w / 2, cy = h / 2, radius = std::min(w, h) / 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Bands 8 pixels wide along the x + y diagonals alternate on and off.
      const bool stripe = ((x + y) / 8) % 2 == 0;
      const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
      int r = 20, g = 80 + 120 * x / std::max(1, w), bl = 160 + 95 * y / std::max(1, h);
      if (stripe) g += 30;
      if (disc) r = 240, g = 240, bl = 240;
      b.SetPixel(x, y, vl::Color32FromARGB(255, r, std::min(g, 255), std::min(bl, 255)));
    }
  }
  return b;
}

// Accepts "640x480" style text; atoi reads leading digits, so any side that is 0, negative,
// unparsed or above kMaxSide makes it return false.
bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  w = std::atoi(text.substr(0, x).c_str());
  h = std::atoi(text.substr(x + 1).c_str());
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

// Takes a catalogue index, not an id. The effect is prepared once before drawing and finished
// after the last frame. Returns false only when the file write fails; other exceptions reach
// main's handler.
bool WriteSheet(int index, int w, int h, const std::filesystem::path& out) {
  const TWipeDef def = TWipeDefs::GetWipeDef(index);
  const vl::Bitmap32 oldPicture = MakeOldPicture(w, h);
  const vl::Bitmap32 newPicture = MakeNewPicture(w, h);
  vl::SetRandSeed(1);  // the same sheet every time for random effects
  std::unique_ptr<vl::TransitionEffect> effect = TWipeUtils::CreateEffect(def);
  effect->Prepare(oldPicture, newPicture, oldPicture.BoundsRect());

  const int frames = static_cast<int>(std::size(kProgressSteps));
  // Filled white so the gaps between frames stay white.
  vl::Bitmap32 sheet(frames * w + (frames - 1) * kGap, h, vl::Color32FromARGB(255, 255, 255, 255));
  for (int i = 0; i < frames; ++i) {
    effect->DrawProgress(kProgressSteps[i]);
    // Frame i lands at x = i * (w + kGap), e.g. frame 2 of a 160-wide sheet at 328.
    vl::CopyRect(sheet, i * (w + kGap), 0, effect->Canvas(), effect->Canvas().BoundsRect());
  }
  effect->Finish();

  try {
    vl::ReplaceFileWithImage(out.string(), sheet.ToQImage(), "PNG");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  // Name is printed by its size and data, so it needs no terminator.
  std::printf("%s: id %d \"%.*s\"\n", out.c_str(), def.Id, static_cast<int>(def.Name.size()),
              def.Name.data());
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: vl-transition-sheet --id N [--size WxH] --out sheet.png\n"
               "       vl-transition-sheet --all [--size WxH] --out-dir DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Default frame size when --size is absent.
  int id = -1, w = 160, h = 120;
  bool all = false;
  std::string out, outDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--id" && hasValue) {
      id = std::atoi(argv[++i]);
    } else if (arg == "--size" && hasValue) {
      if (!ParseSize(argv[++i], w, h)) return Usage();
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--out-dir" && hasValue) {
      outDir = argv[++i];
    } else if (arg == "--all") {
      all = true;
    } else {
      return Usage();
    }
  }
  try {
    if (all) {
      // With --all, any --id or --out given is ignored.
      if (outDir.empty()) return Usage();
      std::filesystem::create_directories(outDir);
      bool ok = true;
      for (int i = 0; i < TWipeDefs::GetCount(); ++i) {
        char name[32];
        // The file name carries the entry's id padded to four digits, e.g. id 7 gives
        // transition-0007.png.
        std::snprintf(name, sizeof name, "transition-%04d.png", TWipeDefs::GetWipeDef(i).Id);
        // WriteSheet is called before reading ok, so one failed entry does not stop the remaining
        // sheets; the exit code still reports it.
        ok = WriteSheet(i, w, h, std::filesystem::path(outDir) / name) && ok;
      }
      return ok ? 0 : 1;
    }
    if (out.empty() || id < 0) return Usage();
    // A negative index means no catalogue entry has that id.
    const int index = TWipeDefs::FindId(id);
    if (index < 0) {
      std::fprintf(stderr, "no transition with id %d\n", id);
      return 1;
    }
    return WriteSheet(index, w, h, out) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
