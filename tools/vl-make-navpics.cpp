// vl-make-navpics FOLDER: writes the five navigation pictures of published HTML pages into FOLDER:
// "None.GIF" (an empty, greyed button), "Menu.GIF", "Prev.GIF", "Next.GIF" and "Exit.GIF". Each is a
// small round-cornered button with a white symbol on a fixed four-colour palette whose corner colour
// is transparent, so the buttons sit on any page background. The build runs it to lay out the
// program folder's Elements; the pictures are the same bytes on every run.
#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 32;

// Palette indexes.
constexpr BYTE kClear = 0;   // outside the button; transparent
constexpr BYTE kFace = 1;    // the button's face
constexpr BYTE kEdge = 2;    // its outline
constexpr BYTE kSymbol = 3;  // the white symbol

struct Rgb {
  BYTE r, g, b;
};

// A picture as palette indexes, rows top-down.
using Pixels = std::vector<BYTE>;

bool InsideRoundedSquare(int x, int y, int inset, int radius) {
  const int lo = inset, hi = kSize - 1 - inset;
  if (x < lo || x > hi || y < lo || y > hi) return false;
  const int cx = x < lo + radius ? lo + radius : (x > hi - radius ? hi - radius : x);
  const int cy = y < lo + radius ? lo + radius : (y > hi - radius ? hi - radius : y);
  const int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

Pixels Button(const std::function<bool(int, int)>& symbol) {
  Pixels pixels(kSize * kSize, kClear);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      BYTE& p = pixels[y * kSize + x];
      if (InsideRoundedSquare(x, y, 1, 6)) p = kEdge;
      if (InsideRoundedSquare(x, y, 2, 5)) p = symbol && symbol(x, y) ? kSymbol : kFace;
    }
  return pixels;
}

// A triangle pointing left or right, its tip at tipX, its base at baseX, centred vertically.
bool InTriangle(int x, int y, int tipX, int baseX) {
  const int half = 8;
  const int cy = kSize / 2;
  const int span = baseX > tipX ? baseX - tipX : tipX - baseX;
  const int along = baseX > tipX ? x - tipX : tipX - x;
  if (along < 0 || along > span) return false;
  const int reach = along * half / span;
  return y >= cy - reach && y <= cy + reach - 1;
}

bool InMenuGrid(int x, int y) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const int left = 8 + col * 6, top = 8 + row * 6;
      if (x >= left && x < left + 4 && y >= top && y < top + 4) return true;
    }
  return false;
}

bool InCross(int x, int y) {
  if (x < 9 || x > 22 || y < 9 || y > 22) return false;
  const int d1 = x - y, d2 = x + y - (kSize - 1);
  return (d1 >= -1 && d1 <= 1) || (d2 >= -1 && d2 <= 1);
}

bool Save(const std::string& fileName, const Pixels& pixels, Rgb face, Rgb edge) {
  FIBITMAP* dib = FreeImage_Allocate(kSize, kSize, 8);
  if (!dib) return false;
  RGBQUAD* palette = FreeImage_GetPalette(dib);
  const Rgb colours[4] = {{255, 255, 255}, face, edge, {255, 255, 255}};
  for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) palette[i] = RGBQUAD{colours[i].b, colours[i].g, colours[i].r, 0};
  for (int y = 0; y < kSize; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib, kSize - 1 - y);
    for (int x = 0; x < kSize; ++x) line[x] = pixels[y * kSize + x];
  }
  FreeImage_SetTransparentIndex(dib, kClear);
  const bool saved = FreeImage_Save(FIF_GIF, dib, fileName.c_str(), 0) != 0;
  FreeImage_Unload(dib);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vl-make-navpics FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  FreeImage_Initialise(FALSE);
  const Rgb face{0x2A, 0x5D, 0x9F};
  const Rgb edge{0x12, 0x2C, 0x52};
  const Rgb greyFace{0xC8, 0xC8, 0xC8};
  const Rgb greyEdge{0xA0, 0xA0, 0xA0};
  struct Picture {
    const char* name;
    Pixels pixels;
    Rgb face, edge;
  };
  const Picture pictures[] = {
      {"None.GIF", Button(nullptr), greyFace, greyEdge},
      {"Menu.GIF", Button(InMenuGrid), face, edge},
      {"Prev.GIF", Button([](int x, int y) { return InTriangle(x, y, 9, 21); }), face, edge},
      {"Next.GIF", Button([](int x, int y) { return InTriangle(x, y, 22, 10); }), face, edge},
      {"Exit.GIF", Button(InCross), face, edge},
  };
  int failures = 0;
  for (const Picture& picture : pictures) {
    const std::string file = folder + "/" + picture.name;
    if (!Save(file, picture.pixels, picture.face, picture.edge)) {
      std::fprintf(stderr, "vl-make-navpics: could not write \"%s\"\n", file.c_str());
      ++failures;
    }
  }
  FreeImage_DeInitialise();
  return failures == 0 ? 0 : 1;
}
