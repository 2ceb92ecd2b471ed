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
// whose turns all lie outside a band are skipped while sorting it. On a large area both the turns and
// each band of levels are worked on in bands of rows, shared with the kept helper threads (see
// SharedWork.h); a band of rows knows how many pixels of each level it holds, so it puts its pixels
// where a single pass from the top would.
//
// The turns, their counts and the order depend only on the effect's kind and settings and on the
// area (its size, its place and the width of the pictures). So when a transition ends, or its effect
// goes, its tables are kept for the process, a few screens' worth, the most recently used first; the
// next transition of the same effect over the same area takes them instead of working them out again,
// with whatever part of the order was sorted already. Its frames are the same either way.
//
// A slide's preparation knows the transition it will start with and the area it will run over, so it
// warms the tables ahead (WarmTables): built and sorted whole on the preparing thread alone, without
// the helpers the transition on screen may be using, and kept as above. Then even the first
// transition of an effect at a size starts without table work.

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
  // The most bytes of tables kept between transitions (about four screens of 1920 x 1080).
  static constexpr std::size_t kKeptTableBytes = std::size_t{72} << 20;

  ~MaskedEffect() override;

  // How many times the process has worked out tables anew (not taken kept ones), by any effect.
  static std::uint64_t TablesBuilt();

  // What an effect's turns depend on besides the area's size: its kind and its settings as they
  // stand after the constructor's fall-backs. Effects with equal keys build equal turns.
  struct TurnsKey {
    int Kind = 0;
    int A = 0, B = 0, C = 0, D = 0;
    friend bool operator==(const TurnsKey&, const TurnsKey&) = default;
  };

 protected:
  virtual TurnsKey KeyOfTurns() const = 0;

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
  // A fixed pseudo-random value of (x, y, salt), the same in every run. Inline, for the same reason.
  static std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt = 0) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
  }

 private:
  void OnPrepare() override;
  void OnWarmTables(int stride) override;
  bool BuildsTables() const override;
  Rect OnDrawProgress(double progress) override;
  void OnFinish() override;

  struct Box {
    int Left, Top, Right, Bottom;
  };

  // The turns of a stripe of rows lie in Low .. High.
  struct TurnRange {
    std::uint32_t Low, High;
  };

  // A band of rows (area coordinates, whole stripes) whose turns one thread builds and sorts, with
  // the count of its pixels at each level.
  struct RowBand {
    int Top, Bottom;
    std::vector<std::uint32_t> Counts;
  };

  // The tables of one area, as they are kept between transitions.
  struct Tables {
    TurnsKey Key;
    Rect Area;
    int Stride = 0;                           // the pictures' width: Sorted holds their pixel indices
    std::unique_ptr<std::uint32_t[]> Turns;   // area pixel -> turn, row by row
    std::unique_ptr<std::uint32_t[]> Sorted;  // canvas pixel indices, by turn
    std::size_t Count = 0;                    // pixels in the area
    std::vector<std::uint32_t> Starts;        // level -> first entry in Sorted; Levels + 1 entries
    std::vector<Box> Boxes;                   // level -> bounding box of its pixels (area coordinates)
    std::vector<TurnRange> Stripes;           // stripe of kStripeRows rows -> its turns' range
    std::vector<RowBand> Bands;               // the area's rows, top to bottom
    std::uint32_t Levels = 1;
    std::uint32_t SortedLevels = 0;  // the levels below this are in Sorted and Boxes
    std::size_t Bytes() const;
  };

  // Works out the turns and their counts for Area() with the key and stride (the order stays unsorted).
  void BuildTables(const TurnsKey& key, int stride);
  // Builds the turns of band's rows (clamped to the levels), counts them by level and records the
  // stripes' ranges.
  void BuildRows(RowBand& band);
  // Puts the pixels of the levels below `levels` in their places in Sorted, with their boxes.
  void SortUpTo(std::uint32_t levels);
  // Puts the pixels of band whose level lies in first .. first + next.size() - 1 in their places:
  // next[l - first] is where the band's first pixel of level l goes, and boxes (one a level, from
  // first) grow to cover them.
  void SortBand(const RowBand& band, std::uint32_t first, std::vector<std::uint32_t>& next,
                std::vector<Box>& boxes);
  // Runs job(band) for every band, on this thread and the kept helpers.
  template <typename Job>
  void ForEachBand(const Job& job);
  Rect DrawByRows(const Rect& rows, std::uint32_t target);
  // Hands the tables of the area over to be kept, leaving none.
  void KeepTables();

  // The kept tables for the key, area and stride, taken out of the store (nothing when none are kept).
  static std::unique_ptr<Tables> TakeKept(const TurnsKey& turns, const Rect& area, int stride);
  // Whether tables for the key, area and stride are kept.
  static bool IsKept(const TurnsKey& turns, const Rect& area, int stride);
  // Keeps tables, the newest first, dropping the oldest beyond kKeptTableBytes.
  static void Keep(std::unique_ptr<Tables> tables);

  Tables t_;
  std::uint32_t shown_ = 0;  // levels currently showing the new picture
  bool alone_ = false;       // the work stays on the calling thread (warming ahead)
};

}  // namespace vl
