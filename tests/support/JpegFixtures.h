#pragma once
// JPEG files built in memory for the decoding tests: photos with an EXIF orientation and the
// four-channel (CMYK, YCCK) files of print work, written with libjpeg itself.

#include <string>
#include <vector>

#include "platform/Bitmap32.h"

namespace vl::test {

// The picture as a JPEG of quality 95 without chroma subsampling, baseline or progressive (libjpeg's
// standard progression).
std::string RgbJpeg(const Bitmap32& picture, bool progressive = false);

// A baseline JPEG of quality 95 of one colour, written a row at a time: a picture of hundreds of
// megapixels in a few megabytes, never held whole.
std::string OneColourJpeg(int width, int height, Color32 colour);

// The JPEG with an Exif segment holding `orientation` placed right after its start marker, in
// Intel or Motorola byte order; the orientation is the second of two entries of the directory.
std::string WithExifOrientation(const std::string& jpeg, int orientation, bool bigEndian = false);

// Grey, 48 x 32 unless asked otherwise, with a red block (a third of the width, half the height) in
// the top left corner and a green one in the top right: any turn or mirror moves at least one.
Bitmap32 CornerMarkedPicture(int width = 48, int height = 32);

// The corners of a picture, for telling where the marks went.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
// The colour near that corner (a twelfth of the sides in: inside a mark of the picture above at any
// decoding scale).
Color32 CornerColour(const Bitmap32& picture, Corner corner);

// Where the red (stored top left) and green (stored top right) marks are seen for an EXIF
// orientation, and whether the seen picture has the stored one's sides swapped.
struct OrientationCase {
  int Orientation;
  bool Swapped;
  Corner Red, Green;
};
// The eight orientations.
const std::vector<OrientationCase>& OrientationCases();

// Expects `picture` to be the corner-marked picture of storedW x storedH (at the scale it was decoded
// at) seen upright under `c`.
void ExpectSeenUpright(const Bitmap32& picture, const OrientationCase& c, int storedW, int storedH,
                       const std::string& what);

// Ink amounts, 0 for none to 255 for full.
struct Inks {
  int C, M, Y, K;
};
enum class InkForm {
  Plain,          // CMYK as the amounts, no Adobe segment
  AdobeInverted,  // CMYK stored inverted (255 - amount) with an Adobe segment, as Photoshop writes
  AdobeYcck,      // the inverted amounts in YCCK with an Adobe segment
};
// A 32 x 16 JPEG whose left half has the `left` inks and right half the `right` ones.
std::string InkJpeg(Inks left, Inks right, InkForm form);

// True when every channel of a and b differs by at most `tolerance`.
bool NearColour(Color32 a, Color32 b, int tolerance);

}  // namespace vl::test
