#pragma once
// Colours, display depth, picture geometry, filling and tiling bitmaps, and the pixel size of a JPEG
// file read from its header.
//
// Geometry rounds to the nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4); the
// geometry functions never fail.

#include <cstdint>
#include <istream>
#include <string>

#include "platform/Bitmap32.h"
#include "pool/Geometry.h"

// A colour value holds red in bits 0..7, green in 8..15 and blue in 16..23.
inline int ColorRed(int color) {
  return color & 0xFF;
}
inline int ColorGreen(int color) {
  return (color >> 8) & 0xFF;
}
inline int ColorBlue(int color) {
  return (color >> 16) & 0xFF;
}

// The bits per pixel of the primary screen (32 when there is none, as offscreen).
int DisplayBitsPerPixel();
// The display shows at least 256 colours (more than 7 bits per pixel).
bool IsAtLeast256Colors();
bool IsAtLeast256Colors(int bitsPerPixel);
// The display is a palette device (exactly 8 bits per pixel).
bool IsPaletteDisplay();
bool IsPaletteDisplay(int bitsPerPixel);

// W x H scaled by the smaller of MaxW / W and MaxH / H, so that it touches the box on one side and
// keeps its aspect ratio (enlarging as well as shrinking). W or H of 0 gives 0 x 0.
void FitProportional(int& OutW, int& OutH, int MaxW, int MaxH, int W, int H);
// The same computation in double precision.
void ScaleToFit(int& OutW, int& OutH, int BoxW, int BoxH, int W, int H);

// The display rectangle of a W x H picture under size limits: with Proportional, a picture larger
// than the maximum (UseMax) is fitted into it, and one smaller than the minimum in both sides
// (UseMin) grows until a side reaches its minimum; without Proportional each side is clamped by
// itself. The rectangle starts at (0, 0); with Center it is centred in MinW x MinH.
void CalcPictureRect(int W, int H, int MaxW, int MaxH, int MinW, int MinH, bool UseMax, bool UseMin,
                     bool Proportional, bool Center, vl::Rect& Rect);

// Fills Rect (clipped) with the opaque colour value Color.
void FillRectColor(vl::Bitmap32& Bitmap, const vl::Rect& Rect, int Color);
void FillBitmap(vl::Bitmap32& Bitmap, int Color);

// Replaces Graphic with an opaque Width x Height bitmap on which the old graphic is drawn at every
// (X mod TileW + i * TileW, Y mod TileH + j * TileH) where a copy overlaps. TileW and TileH must be
// positive (EAssertionFailed). On failure Graphic stays as it was.
void TileGraphic(vl::Bitmap32& Graphic, int X, int Y, int TileW, int TileH, int Width, int Height);

// Two bytes read as a big-endian 16-bit value; raises EStreamError when the stream ends first.
std::uint16_t ReadBigEndianWord(std::istream& Stream);

// Reads the pixel size from the start-of-frame header of the JPEG file FileName, reading only up
// to that header. Every start-of-frame kind counts (baseline, extended, progressive, lossless,
// arithmetic). The size is the one the picture is seen at: sides swapped when the EXIF orientation
// turns it a quarter. A file that does not start like a JPEG, or whose header ends before a frame
// header, leaves Width and Height unchanged. A file that cannot be opened, or is no regular file (a FIFO, a
// device, a folder: never opened), raises EFOpenError naming it.
void GetJpegSize(const std::string& FileName, int& Width, int& Height);
