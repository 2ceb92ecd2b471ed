#pragma once
// Transition effects: pictures that lead from an old picture to a new one over a rectangle.
//
// Life of an effect:
//   1. Prepare (old, new, area): old and new are pictures of the same size; area is the part of them
//      that the transition covers (clipped to the pictures). The effect copies the old picture into
//      its own canvas and builds whatever tables it needs. The caller keeps old and new alive and
//      unchanged until Finish.
//   2. Drawing, one of two kinds (IsIncremental says which):
//      - a progress effect draws the whole state at a progress 0..1 with DrawProgress; any order
//        of calls gives the same picture for the same progress;
//      - an incremental effect adds frame f (1..FrameCount) to what earlier frames drew with
//        DrawFrame; its runner calls every frame number once, in order, never skipping one.
//      Each call returns the rectangle of the canvas that changed (empty when nothing changed).
//   3. Finish: the canvas holds the new picture over the whole area; returns the area.
// Outside the area the canvas keeps the old picture. Rectangles are in canvas (picture)
// coordinates with exclusive Right/Bottom.
//
// Every progress effect shows the old picture at progress 0 and the new one at progress 1. Reveal
// effects never take back a revealed pixel as progress grows; moving effects (slide, push) grow
// the part of the area that shows the new picture; blend moves every pixel monotonically from
// old towards new.
//
// The families (EffectSpec.Family) and what their parameters do. Directions are EffectDirection
// values; a parameter of -1 means "not given" and takes the default named here. Values out of
// range fall back to the default, so specs built from stored values never fail.
//
//   None     The new picture appears at once: old below progress 1, new at 1.
//   Wipe     A straight edge crosses the area and leaves the new picture behind it.
//            Direction: Right/Left/Down/Up move the edge across (Right = from the left side);
//            DownRight/DownLeft/UpRight/UpLeft move a diagonal edge from the opposite corner
//            (DownRight = from the top-left corner); In closes a rectangle towards the centre;
//            Out opens a rectangle from the centre; None acts as Right.
//            Param1: width in pixels of a flickering band along the edge, in which the pixels
//            change in a scattered order (the edge looks frayed); <= 0: a hard edge.
//   Slide    The new picture enters from the side the direction leaves (Right = from the left).
//            Param1 = 1 (elastic source): the old picture is squeezed into the space that is
//            left instead of being covered. Param2 = 1 (elastic destination): the new picture is
//            stretched into the space it has taken instead of sliding in.
//            Corner directions (DownRight = towards the bottom-right), In and Out use rectangles
//            that scale with progress: with elastic source, or In, the old picture shrinks towards
//            the corner the direction points to (In: towards the centre) and uncovers the new
//            one; otherwise the new picture grows from the opposite corner (Out: from the
//            centre) over the old one. None acts as Right.
//   Push     The new picture enters from the side the direction leaves and pushes the old one
//            out ahead of it. Right/Left/Down/Up; anything else acts as Right.
//   Fuse     Fine patterns repeated over the area, each pixel in its turn. Param1 style:
//            1 scattered pixels (dissolve); 8 spiral inwards in 8x8 cells; 9 spiral outwards;
//            10 diagonal bars (\) narrowing; 11 diagonal bars (\) widening; 12 diagonal bars (/)
//            narrowing; 13 diagonal bars (/) widening. Other styles act as 1.
//   Drip     The new picture runs in from one side in drops: each column (or row) advances
//            with its own lag. Direction names the side it runs from: Left, Right, Up (top),
//            Down (bottom); anything else acts as Up.
//   Radial   Lines turning about a pivot sweep the new picture in. Param1 style, Param2 substyle:
//            1 clock about the centre: substyle 1/3/5/7 clockwise from 12/3/6/9 o'clock,
//              2/4/6/8 the same starts counter-clockwise;
//            2 mill (two opposite blades about the centre): 1/3 clockwise from 12/3 o'clock, 2/4
//              counter-clockwise; two lines from the centre that open both ways from one side to
//              the other: 5 from the top, 6 from the bottom, 7 from the right, 8 from the left;
//            3 fan about the middle of the bottom edge: 1 clockwise, 2 counter-clockwise; two
//              lines through the centre that open from a line: 3 from the horizontal,
//              4 from the vertical;
//            4 half-turn about the middle of one edge: 1/2 left edge, 3/4 right, 5/6 top,
//              7/8 bottom; odd clockwise, even counter-clockwise;
//            5 two lines about the middle of one edge: side (substyle-1) div 4 (left, right,
//              top, bottom); substyle mod 4 = 3 (or 1): from the edge towards the centre line;
//              mod 4 = 0 (or 2): from the centre line out to the edge;
//            6 quarter-turn about a corner: 1/2 top-left, 3/4 top-right, 5/6 bottom-left,
//              7/8 bottom-right; odd clockwise, even counter-clockwise;
//            7 two lines about a corner: corner (substyle-1) div 4 (top-left, top-right,
//              bottom-left, bottom-right); substyle mod 4 = 3 (or 1): from the two edges in
//              towards the diagonal; mod 4 = 0 (or 2): from the diagonal out to the edges.
//            Unknown styles act as 1, unknown substyles as 1.
//   Diagonal A diagonal edge sweeps the area. Param1 style, Param2 substyle:
//            1 one edge: from the top-left (1), bottom-right (2), bottom-left (3), top-right (4)
//              corner to the opposite one;
//            2 two edges: from the top-left and bottom-right corners to the middle (1), from
//              top-right and bottom-left (2), from the middle diagonal out to top-left and
//              bottom-right (3), out to top-right and bottom-left (4).
//            Unknown styles or substyles act as 1.
//   Circle   A circle grows from a point or shrinks into it. Param1 style, Param2 substyle:
//            1 the centre: 1 growing, 2 shrinking;
//            2 a corner: 1 top-left, 2 bottom-right, 3 bottom-left, 4 top-right growing from it;
//              5-8 the same corners, shrinking into them;
//            3 the middle of a side: 1 left, 2 right, 3 top, 4 bottom growing from it; 5-8 the
//              same sides, shrinking into them.
//            Unknown styles or substyles act as 1.
//   Block    Blocks of Param3 x Param4 pixels (width x height; <= 0: 20) appear one by one.
//            Param1 style, Param2 substyle:
//            1 in a scattered order (mosaic);
//            2 paint roll: a stroke fills one band of blocks after the other.
//              1 bands top to bottom, strokes to the right; 2 bottom to top, strokes to the left;
//              3 bottom to top, right; 4 top to bottom, left; 5 bands left to right, strokes
//              downwards; 6 right to left, upwards; 7 right to left, downwards; 8 left to right,
//              upwards;
//            3 paint roll, snake (strokes turn at each band's end): bands 1 top to bottom,
//              2 bottom to top, 3 left to right, 4 right to left.
//            Unknown styles or substyles act as 1.
//   Blend    Every pixel mixes from the old picture to the new one.
//
// Radial, Diagonal, Circle, Fuse, Block, Wipe and Drip form the masked family: each gives every
// pixel of the area a turn and reveals the pixels whose turn has come (see MaskedEffect.h).

#include <cstdint>
#include <memory>
#include <string>

#include "pool/Geometry.h"

namespace vl {

class Bitmap32;

enum class EffectDirection : uint8_t {
  None = 0,
  Right = 1,
  Left = 2,
  Down = 3,
  Up = 4,
  DownRight = 5,
  DownLeft = 6,
  UpRight = 7,
  UpLeft = 8,
  In = 9,
  Out = 10,
};

enum class EffectFamily : uint8_t {
  None,
  Wipe,
  Slide,
  Push,
  Fuse,
  Drip,
  Radial,
  Diagonal,
  Circle,
  Block,
  Blend,
};

// One effect's description: its family and the family's parameters (see above).
struct EffectSpec {
  EffectFamily Family = EffectFamily::None;
  EffectDirection Direction = EffectDirection::None;
  int Param1 = -1;
  int Param2 = -1;
  int Param3 = -1;
  int Param4 = -1;
  friend bool operator==(const EffectSpec&, const EffectSpec&) = default;
};

class TransitionEffect {
 public:
  TransitionEffect();
  virtual ~TransitionEffect();
  TransitionEffect(const TransitionEffect&) = delete;
  TransitionEffect& operator=(const TransitionEffect&) = delete;

  // A short text naming the effect.
  virtual std::string Description() const = 0;

  // True when the effect draws frame by frame (DrawFrame), false when it draws by progress.
  virtual bool IsIncremental() const { return false; }
  // The number of frames of an incremental effect; valid after Prepare. 0 for progress effects.
  virtual int FrameCount() const { return 0; }

  // Starts the effect (see above). The pictures must have the same size (assertion). An empty area
  // (after clipping) is allowed: drawing then changes nothing.
  void Prepare(const Bitmap32& oldPicture, const Bitmap32& newPicture, const Rect& area);
  // The effect keeps references to the pictures: temporaries would be gone before the first frame.
  void Prepare(const Bitmap32&& oldPicture, const Bitmap32& newPicture, const Rect& area) = delete;
  void Prepare(const Bitmap32& oldPicture, const Bitmap32&& newPicture, const Rect& area) = delete;

  // Progress effects: the picture at progress (clamped to 0..1). Returns the changed rectangle.
  // An incremental effect answers by drawing the frames after the last one drawn up to
  // Round(progress * FrameCount).
  Rect DrawProgress(double progress);
  // Incremental effects: adds frame 1..FrameCount. Returns the changed rectangle. Frame numbers
  // outside 1..FrameCount draw nothing; a progress effect draws nothing here.
  Rect DrawFrame(int frame);
  // Shows the whole new picture over the area; returns the area.
  Rect Finish();

  // Works out ahead, on the calling thread alone, the tables that Prepare over area of pictures of
  // pictureSize would build, and keeps them for the next transition of an equal effect over that area,
  // so that its Prepare and first frame find them (the masked family; the others build nothing). A
  // preparation worker calls it for the transition the next slide will start with; the effect itself
  // stays unprepared.
  void WarmTables(Point pictureSize, const Rect& area);

  bool IsPrepared() const { return prepared_; }
  // The working picture: the old picture with the effect drawn over the area. Valid after Prepare.
  const Bitmap32& Canvas() const;
  const Rect& Area() const { return area_; }

 protected:
  // Called at the end of Prepare, after the area is set. The canvas holds the old picture, except
  // for an effect whose BuildsTables is true: its canvas may still be filling on another thread, so
  // its OnPrepare must not touch the canvas.
  virtual void OnPrepare() {}
  // Called by WarmTables, with Area() set and no pictures: stride is the pictures' width.
  virtual void OnWarmTables(int stride) {}
  // True for effects whose OnPrepare does enough work to run beside the copy of the old picture.
  virtual bool BuildsTables() const { return false; }
  // Progress effects override this: draw the state at progress (0..1) over the area.
  virtual Rect OnDrawProgress(double progress) { return {}; }
  // Incremental effects override this: draw frame (1..FrameCount) over the area.
  virtual Rect OnDrawFrame(int frame) { return {}; }
  // Called at the start of Finish, before the new picture is copied; frees per-run tables.
  virtual void OnFinish() {}

  const Bitmap32& OldPicture() const { return *old_; }
  const Bitmap32& NewPicture() const { return *new_; }
  Bitmap32& CanvasRef() { return *canvas_; }
  // Rectangles here are in picture coordinates; an effect that works in area coordinates adds
  // Area().Left and Area().Top.
  // Copies rect (clipped to the area) of the new picture onto the canvas; returns what was copied.
  Rect CopyFromNew(const Rect& rect);
  // Copies rect (clipped to the area) of the old picture onto the canvas; returns what was copied.
  Rect CopyFromOld(const Rect& rect);

 private:
  const Bitmap32* old_ = nullptr;
  const Bitmap32* new_ = nullptr;
  std::unique_ptr<Bitmap32> canvas_;
  Rect area_;
  int lastFrame_ = 0;
  bool prepared_ = false;
};

// Creates the effect that spec describes. Never fails: unknown values take the defaults above.
std::unique_ptr<TransitionEffect> CreateEffect(const EffectSpec& spec);

// The union of two rectangles (an empty one adds nothing).
Rect UnionRect(const Rect& a, const Rect& b);

}  // namespace vl
