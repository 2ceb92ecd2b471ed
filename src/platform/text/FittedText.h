#pragma once
// A message laid out to show whole in a box of fixed size, as a picture that stands for one that could
// not be loaded must: lines broken at blanks (a word wider than the box, such as a long path, between
// its letters), in the largest pixel size, from a given one down to a smallest, at which every line fits.

#include <QFont>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

namespace vl {

struct FittedText {
  QFont Font;  // at the pixel size chosen
  std::vector<QString> Lines;
  int LineHeight = 0;
  // False when even the smallest size holds only some lines: Lines are those, the last ending in "…".
  bool Whole = true;
};

// Lays out text (lines also break at its line breaks) in font for a box of that size: the first pixel
// size from largestPixels down to smallestPixels whose lines all fit the box.
FittedText FitTextToBox(const QString& text, QFont font, QSize box, int largestPixels, int smallestPixels);

// Draws the lines from left, top down, one LineHeight apart, in the painter's pen.
void DrawFittedText(QPainter& painter, const FittedText& text, int left, int top);

}  // namespace vl
