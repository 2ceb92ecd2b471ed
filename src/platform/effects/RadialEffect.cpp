#include "platform/effects/RadialEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vl {

namespace {

constexpr std::uint32_t kLevels = 8192;

// atan2(y, x) in degrees, to within a thousandth of a degree; several times faster than std::atan2,
// which matters with one call per pixel. Written without branches (each choice a select of two
// values), so the loops over the pixels can run several pixels at once.
//
// In two steps: the costly one, from the distances ax = |x| and ay = |y| alone (radians, 0 .. pi / 2),
// which points mirrored about the pivot share, and the signs.
double AngleFromDistances(double ax, double ay) {
  const double high = ax >= ay ? ax : ay, low = ax >= ay ? ay : ax;
  const double z = low / (high == 0 ? 1.0 : high);  // 0..1; 0 at the pivot itself
  const double z2 = z * z;
  const double a =
      z * (0.99997726 + z2 * (-0.33262347 +
                              z2 * (0.19354346 + z2 * (-0.11643287 + z2 * (0.05265332 + z2 * -0.01172120)))));
  return ay > ax ? std::numbers::pi / 2 - a : a;
}
double SignedDegrees(double a, double y, double x) {
  a = x < 0 ? std::numbers::pi - a : a;
  a = y < 0 ? -a : a;
  return a * (180.0 / std::numbers::pi);
}
double FastAtan2Degrees(double y, double x) {
  return SignedDegrees(AngleFromDistances(std::abs(x), std::abs(y)), y, x);
}

// Degrees in 0 .. 360, for an angle in -360 .. 720 (every angle here is one: a direction in 0 .. 360
// less another in 0 .. 360, or a direction in -180 .. 180).
double Wrap(double a) {
  a = a < 0 ? a + 360.0 : a;
  return a >= 360.0 ? a - 360.0 : a;
}

// The angle between two directions, 0 .. 180.
double Between(double a, double b) {
  const double d = Wrap(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

int SubstylesOf(int style) {
  switch (style) {
    case 1:
      return 8;
    case 2:
      return 8;
    case 3:
      return 4;
    case 4:
      return 8;
    case 5:
      return 16;
    case 6:
      return 8;
    case 7:
      return 16;
    default:
      return 0;
  }
}

}  // namespace

RadialEffect::RadialEffect(int style, int substyle) {
  style_ = SubstylesOf(style) > 0 ? style : 1;
  substyle_ = substyle >= 1 && substyle <= SubstylesOf(style_) ? substyle : 1;
}

std::uint32_t RadialEffect::BuildTurns(int width, int height, int top, int bottom,
                                       std::span<std::uint32_t> turns) {
  const double w = width;
  const double h = height;
  const int s = substyle_;
  const bool clockwise = s % 2 == 1;
  // The pivot, and t as a function of the angle a of a pixel seen from the pivot (degrees, clockwise
  // from straight up: 0 up, 90 right, 180 down, 270 left).
  double px = w / 2, py = h / 2;
  double start = 0;   // the direction the sweep starts from
  double centre = 0;  // for the two-line styles: the line they open from or close onto
  int mode = 0;       // 0 full turn, 1 mill, 2 two lines opening from `centre` (0..180), 3 fan,
                      // 4 two lines from a line through the pivot, 5 half turn, 6 two lines 0..90,
                      // 7 quarter turn, 8 two lines 0..45
  switch (style_) {
    case 1:
      mode = 0;
      start = 90.0 * ((s - 1) / 2);
      break;
    case 2:
      if (s <= 4) {
        mode = 1;
        start = 90.0 * ((s - 1) / 2);
      } else {
        mode = 2;
        static constexpr double kFrom[4] = {0, 180, 90, 270};  // top, bottom, right, left
        centre = kFrom[s - 5];
      }
      break;
    case 3:
      if (s <= 2) {
        mode = 3;
        py = h;
      } else {
        mode = 4;
        centre = s == 3 ? 90 : 0;
      }
      break;
    case 4: {
      mode = 5;
      const int side = (s - 1) / 2;  // left, right, top, bottom
      static constexpr double kPivotX[4] = {0, 1, 0.5, 0.5}, kPivotY[4] = {0.5, 0.5, 0, 1};
      static constexpr double kStart[4] = {0, 180, 90, 270};
      px = w * kPivotX[side];
      py = h * kPivotY[side];
      start = kStart[side];
      break;
    }
    case 5: {
      mode = 6;
      const int side = (s - 1) / 4;
      static constexpr double kPivotX[4] = {0, 1, 0.5, 0.5}, kPivotY[4] = {0.5, 0.5, 0, 1};
      static constexpr double kCentre[4] = {90, 270, 180, 0};
      px = w * kPivotX[side];
      py = h * kPivotY[side];
      centre = kCentre[side];
      break;
    }
    case 6: {
      mode = 7;
      const int corner = (s - 1) / 2;  // top-left, top-right, bottom-left, bottom-right
      static constexpr double kPivotX[4] = {0, 1, 0, 1}, kPivotY[4] = {0, 0, 1, 1};
      static constexpr double kStart[4] = {90, 180, 0, 270};
      px = w * kPivotX[corner];
      py = h * kPivotY[corner];
      start = kStart[corner];
      break;
    }
    default: {
      mode = 8;
      const int corner = (s - 1) / 4;
      static constexpr double kPivotX[4] = {0, 1, 0, 1}, kPivotY[4] = {0, 0, 1, 1};
      static constexpr double kStart[4] = {90, 180, 0, 270};
      px = w * kPivotX[corner];
      py = h * kPivotY[corner];
      centre = kStart[corner] + 45;
      break;
    }
  }
  // The two-line styles about an edge or a corner: mod 4 = 3 or 1 close in from the edges,
  // mod 4 = 0 or 2 open out from the centre line.
  const bool fromEdges = s % 4 == 3 || s % 4 == 1;

  // With the pivot halfway across (the centre, the middle of the top or bottom edge), columns x and
  // width - 1 - x lie at mirrored places (their dx differ only in sign, exactly): the costly part of
  // their angle is worked out once for both, and the turns come out the same as pixel by pixel.
  const bool mirrored = px * 2 == w;
  const int half = (width + 1) / 2;
  std::vector<double> angles(mirrored ? static_cast<std::size_t>(half) : 0);
  // One loop per mode, so that the loop over the pixels carries no switch.
  const auto fill = [&](auto tOf) {
    std::size_t i = 0;
    if (!mirrored) {
      for (int y = top; y < bottom; ++y) {
        const double dy = y + 0.5 - py;
        for (int x = 0; x < width; ++x, ++i) {
          const double dx = x + 0.5 - px;
          turns[i] = Quantize(tOf(Wrap(FastAtan2Degrees(dx, -dy))), kLevels);
        }
      }
      return;
    }
    double* angle = angles.data();
    for (int y = top; y < bottom; ++y) {
      const double dy = y + 0.5 - py;
      const double ax = std::abs(-dy);
      for (int x = 0; x < half; ++x) angle[x] = AngleFromDistances(ax, std::abs(x + 0.5 - px));
      for (int x = 0; x < half; ++x, ++i)
        turns[i] = Quantize(tOf(Wrap(SignedDegrees(angle[x], x + 0.5 - px, -dy))), kLevels);
      for (int x = half; x < width; ++x, ++i)
        turns[i] = Quantize(tOf(Wrap(SignedDegrees(angle[width - 1 - x], x + 0.5 - px, -dy))), kLevels);
    }
  };
  switch (mode) {
    case 0:
      fill([=](double a) { return (clockwise ? Wrap(a - start) : Wrap(start - a)) / 360.0; });
      break;
    case 1:
      fill([=](double a) {
        const double t = clockwise ? Wrap(a - start) : Wrap(start - a);
        return (t >= 180.0 ? t - 180.0 : t) / 180.0;
      });
      break;
    case 2:
      fill([=](double a) { return Between(a, centre) / 180.0; });
      break;
    case 3:
      fill([=](double a) {
        const double t = std::min(Wrap(a - 270.0), 180.0) / 180.0;
        return clockwise ? t : 1.0 - t;
      });
      break;
    case 4:
      fill([=](double a) { return std::min(Between(a, centre), Between(a, centre + 180.0)) / 90.0; });
      break;
    case 5:
      fill([=](double a) {
        const double t = std::min(Wrap(a - start), 180.0) / 180.0;
        return clockwise ? t : 1.0 - t;
      });
      break;
    case 6:
      fill([=](double a) {
        const double t = std::min(Between(a, centre), 90.0) / 90.0;
        return fromEdges ? 1.0 - t : t;
      });
      break;
    case 7:
      fill([=](double a) {
        const double t = std::min(Wrap(a - start), 90.0) / 90.0;
        return clockwise ? t : 1.0 - t;
      });
      break;
    default:
      fill([=](double a) {
        const double t = std::min(Between(a, centre), 45.0) / 45.0;
        return fromEdges ? 1.0 - t : t;
      });
      break;
  }
  return kLevels;
}

}  // namespace vl
