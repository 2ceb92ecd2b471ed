#include "platform/kestroGfxUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <istream>

#include "platform/picture/JpegHeader.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "pool/RegularFile.h"
#include "pool/kestroStrings.h"

int DisplayBitsPerPixel() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 32;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 32;
}

bool IsAtLeast256Colors(int bitsPerPixel) {
  return bitsPerPixel > 7;
}
bool IsAtLeast256Colors() {
  return IsAtLeast256Colors(DisplayBitsPerPixel());
}
bool IsPaletteDisplay(int bitsPerPixel) {
  return bitsPerPixel == 8;
}
bool IsPaletteDisplay() {
  return IsPaletteDisplay(DisplayBitsPerPixel());
}

void FitProportional(int& OutW, int& OutH, int MaxW, int MaxH, int W, int H) {
  if (W == 0 || H == 0) {
    OutW = 0;
    OutH = 0;
    return;
  }
  // The factor is kept in single precision; ScaleToFit is the double-precision variant.
  const float x = std::min(static_cast<float>(MaxH) / static_cast<float>(H),
                           static_cast<float>(MaxW) / static_cast<float>(W));
  OutW = vl::RoundHalfEven(static_cast<double>(W) * x);
  OutH = vl::RoundHalfEven(static_cast<double>(H) * x);
}

void ScaleToFit(int& OutW, int& OutH, int BoxW, int BoxH, int W, int H) {
  if (W == 0 || H == 0) {
    OutW = 0;
    OutH = 0;
    return;
  }
  const double x = std::min(static_cast<double>(BoxH) / H, static_cast<double>(BoxW) / W);
  OutW = vl::RoundHalfEven(W * x);
  OutH = vl::RoundHalfEven(H * x);
}

void CalcPictureRect(int W, int H, int MaxW, int MaxH, int MinW, int MinH, bool UseMax, bool UseMin,
                     bool Proportional, bool Center, vl::Rect& Rect) {
  int outW = W;
  int outH = H;
  if (UseMax || UseMin) {
    if (Proportional) {
      if (UseMax && (W > MaxW || H > MaxH))
        FitProportional(outW, outH, MaxW, MaxH, W, H);
      else if (UseMin && W < MinW && H < MinH)
        ScaleToFit(outW, outH, MinW, MinH, W, H);
    } else {
      if (UseMax && W > MaxW)
        outW = MaxW;
      else if (UseMin && W < MinW)
        outW = MinW;
      if (UseMax && H > MaxH)
        outH = MaxH;
      else if (UseMin && H < MinH)
        outH = MinH;
    }
  }
  Rect = {0, 0, outW, outH};
  if (Center) Rect = Rect.Translated(CenterOffset(outW, MinW), CenterOffset(outH, MinH));
}

void FillRectColor(vl::Bitmap32& Bitmap, const vl::Rect& Rect, int Color) {
  Bitmap.FillRect(Rect, vl::Color32FromTColor(Color));
}

void FillBitmap(vl::Bitmap32& Bitmap, int Color) {
  FillRectColor(Bitmap, Bitmap.BoundsRect(), Color);
}

void TileGraphic(vl::Bitmap32& Graphic, int X, int Y, int TileW, int TileH, int Width, int Height) {
  VL_ASSERT(TileW > 0 && TileH > 0, "TileGraphic needs a positive tile size");
  vl::Bitmap32 tiled(std::max(Width, 0), std::max(Height, 0), 0xFF000000u);
  const int gw = Graphic.Width();
  const int gh = Graphic.Height();
  if (gw > 0 && gh > 0) {
    // The first column and row whose copy reaches into the bitmap (a copy is gw x gh wide).
    // The first start, in steps of Step from Origin, whose copy of width Extent reaches past 0.
    auto firstStart = [](int origin, int step, int extent) {
      const std::int64_t need = 1 - static_cast<std::int64_t>(extent) - origin;  // (start - origin) >= need
      const std::int64_t m = need >= 0 ? (need + step - 1) / step : -((-need) / step);
      return static_cast<int>(origin + m * step);
    };
    const int x0 = firstStart(X % TileW, TileW, gw);
    const int y0 = firstStart(Y % TileH, TileH, gh);
    for (int y = y0; y < tiled.Height(); y += TileH)
      for (int x = x0; x < tiled.Width(); x += TileW)
        vl::CopyRect(tiled, x, y, Graphic, Graphic.BoundsRect());
    // The result has no alpha channel of its own.
    if (vl::Color32* p = tiled.Bits()) {
      const std::int64_t n = static_cast<std::int64_t>(tiled.Width()) * tiled.Height();
      for (std::int64_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
    }
  }
  Graphic = std::move(tiled);
}

std::uint16_t ReadBigEndianWord(std::istream& Stream) {
  unsigned char bytes[2];
  if (!Stream.read(reinterpret_cast<char*>(bytes), 2)) throw EStreamError("Stream read error");
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

void GetJpegSize(const std::string& FileName, int& Width, int& Height) {
  // Opened only as a regular file: a FIFO under a picture's name would hold the reader for good.
  const vl::RegularFile file = vl::RegularFile::Open(FileName);
  if (!file.IsOpen()) throw EFOpenError(file.Refusal(FileName));
  vl::RegularFile::InputBuffer buffer(file);
  std::istream in(&buffer);
  // The size the picture is seen at, as the decoder turns it, so sizes worked out from the header
  // fit the decoded picture.
  const vl::picture::JpegHeaderInfo info = vl::picture::ReadJpegHeader(in);
  if (info.HasFrame) vl::picture::OrientedJpegSize(info, Width, Height);
}
