#pragma once
// The blinds transitions: the new picture is revealed over the old one in narrow strips or small
// squares, one frame at a time. They are incremental effects: the runner passes every frame number
// 1..FrameCount() once, in order, and Finish shows the whole new picture.
//
// Rectangles are relative to the effect's area (W x H its size); C is CellSize, P PixelSize.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/effects/TransitionEffect.h"

// The directions the blinds take (values as in the catalogue); others draw nothing until Finish.
enum class TBlindsDirection : uint8_t { None = 0, Right = 1, Left = 2, Down = 3, Up = 4 };

class TBlindsWipeTransition : public vl::TransitionEffect {
 public:
  int CellSize = 16;
  int PixelSize = 1;
  TBlindsDirection Direction = TBlindsDirection::Right;

  bool IsIncremental() const override { return true; }
  int FrameCount() const override { return frameCount_; }

 protected:
  void OnPrepare() override;
  // The number of frames for the current settings and area, computed when the effect starts.
  virtual int ComputeFrameCount() = 0;
  // Copies a rectangle given relative to the area from the new picture onto the canvas, and adds it
  // to the changed rectangle.
  void CopyCell(int left, int top, int right, int bottom, vl::Rect& changed);
  // CellSize and PixelSize, at least 1.
  int Cell() const;
  int Pixel() const;
  int AreaWidth() const { return Area().Width(); }
  int AreaHeight() const { return Area().Height(); }

 private:
  int frameCount_ = 0;
};

// Cells of C pixels across the area, each revealed from one edge in strips of P.
class TSideBlindsWipeTransition : public TBlindsWipeTransition {
 public:
  TSideBlindsWipeTransition();
  std::string Description() const override { return "Side blinds wipe"; }

 protected:
  int ComputeFrameCount() override;
  vl::Rect OnDrawFrame(int frame) override;
};

// Each cell opens from its centre line towards both of its edges (horizontal blinds for right and
// left, vertical ones for down and up).
class TCenteredBlindsWipeTransition : public TBlindsWipeTransition {
 public:
  TCenteredBlindsWipeTransition();
  std::string Description() const override { return "Centered blinds wipe"; }

 protected:
  int ComputeFrameCount() override;
  vl::Rect OnDrawFrame(int frame) override;
};

// Horizontal and vertical centred blinds at once.
class TPlaitBlindsWipeTransition : public TBlindsWipeTransition {
 public:
  TPlaitBlindsWipeTransition();
  std::string Description() const override { return "Plait blinds wipe"; }

 protected:
  int ComputeFrameCount() override;
  vl::Rect OnDrawFrame(int frame) override;
};

// Squares of C pixels appear in a random order drawn from the process-wide generator, so a seeded
// generator repeats the order.
class TRandomMosaicTransition : public TBlindsWipeTransition {
 public:
  struct TCell {
    int Column;
    int Row;
    friend bool operator==(const TCell&, const TCell&) = default;
  };

  TRandomMosaicTransition();
  std::string Description() const override { return "Random mosaic wipe"; }
  // The cells in the order they appear; built when the effect starts, freed when it finishes.
  const std::vector<TCell>& Cells() const { return cells_; }

  // The list that results from inserting the numbers 0 .. count - 1 in turn, each at the position
  // Random(length of the list so far). Draws count numbers from the generator.
  static std::vector<int> RandomInsertionOrder(int count);

 protected:
  int ComputeFrameCount() override;
  vl::Rect OnDrawFrame(int frame) override;
  void OnFinish() override;

 private:
  std::vector<TCell> cells_;
};
