#pragma once
// The masked family's engine: every pixel of the area gets a turn (0 .. levels - 1) when the effect
// is prepared; at progress p the pixels whose turn is below floor(p * levels) show the new picture,
// the others the old one. Coverage therefore never shrinks as progress grows, progress 0 shows the
// old picture and progress 1 the new one, whatever the turns are.
//
// The pixels are sorted by turn (a counting sort), so a frame only touches the pixels whose turn
// lies between the previous progress and the new one, in either direction. A frame that changes
// much of the area instead makes one straight pass over the rows it changes.
//
// Preparing computes the turns and counts the pixels of each level, which fixes where each level's
// pixels go in the sorted order; the pixels themselves are put in place band by band of levels as
// progress reaches them (a band holds about a sixteenth of the area, or what one frame needs). So
// the first frame waits for the turns and one band, not for the whole order, and stripes of rows
// whose turns all lie outside a band are skipped while sorting it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/effects/TransitionEffect.h"

namespace vl {

class MaskedEffect : public TransitionEffect {
 public:
  // The most levels an effect may use; more would only cost memory.
  static constexpr std::uint32_t kMaxLevels = 1u << 18;

 protected:
  // Fills the turns of rows top .. bottom - 1 of a width x height area: every one of turns
  // ((bottom - top) * width entries, row by row) and returns the number of levels (1 .. kMaxLevels),
  // the same for every band of rows. Turns at or above the level count count as the last level.
  // Bands of rows are built at the same time on several threads: a turn may depend only on the
  // pixel's place and the area's size, and the effect's members must not change here.
  virtual std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                                   std::span<std::uint32_t> turns) = 0;

  // t in 0..1 (clamped; NaN as 0) to a level of levels. Inline: effects call it once per pixel; and
  // without branches, so a loop over pixels may run several at once. Levels fit an int (kMaxLevels).
  static std::uint32_t Quantize(double t, std::uint32_t levels) {
    const double clamped = t > 0.0 ? (t < 1.0 ? t : 1.0) : 0.0;
    const auto level = static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped * levels));
    return level < levels - 1 ? level : levels - 1;
  }
  // A fixed pseudo-random value of (x, y, salt), the same in every run.
  static std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt = 0);

 private:
  void OnPrepare() override;
  Rect OnDrawProgress(double progress) override;
  void OnFinish() override;

  struct Box {
    int Left, Top, Right, Bottom;
  };

  // The turns of a stripe of rows lie in Low .. High.
  struct TurnRange {
    std::uint32_t Low, High;
  };

  // Builds the turns of rows top .. bottom - 1 (clamped to the levels), counts them by level into
  // counts and records the stripes' ranges; top is a multiple of kStripeRows.
  void BuildRows(int top, int bottom, std::uint32_t* counts);
  // Puts the pixels of the levels below `levels` in their places in sorted_, with their boxes.
  void SortUpTo(std::uint32_t levels);
  Rect DrawByRows(const Rect& rows, std::uint32_t target);

  std::unique_ptr<std::uint32_t[]> turns_;   // area pixel -> turn, row by row
  std::unique_ptr<std::uint32_t[]> sorted_;  // canvas pixel indices, by turn
  std::size_t count_ = 0;                    // pixels in the area
  std::size_t capacity_ = 0;                 // entries turns_ and sorted_ have room for
  std::vector<std::uint32_t> starts_;        // level -> first entry in sorted_; levels + 1 entries
  std::vector<Box> boxes_;                   // level -> bounding box of its pixels (area coordinates)
  std::vector<TurnRange> stripes_;           // stripe of kStripeRows rows -> its turns' range
  std::uint32_t levels_ = 1;
  std::uint32_t sortedLevels_ = 0;  // the levels below this are in sorted_ and boxes_
  std::uint32_t shown_ = 0;         // levels currently showing the new picture
};

}  // namespace vl
