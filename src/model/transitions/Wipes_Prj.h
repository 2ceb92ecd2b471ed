#pragma once
// Choice and creation of transitions. A setting names a transition by a group number and an index
// within the group; TWipeUtils follows links between groups, draws at random or steps through a
// group, skips definitions that do not suit the target (a background, or an object on it), and
// creates the effect with a duration that shrinks for small targets.

#include <cstdint>
#include <memory>

#include "model/transitions/WipesDefs_Prj.h"
#include "platform/effects/TransitionEffect.h"
#include "pool/Geometry.h"

// A created transition: the effect and how to run it. The caller owns it.
struct TWipeTransition {
  std::unique_ptr<vl::TransitionEffect> Effect;
  int Duration = 0;  // milliseconds
  int Passes = 1;
  // A click or Esc cuts the running transition short (the replayer's setting).
  bool AbortOnClick = false;
  bool AbortOnEscape = false;
};

class TWipeUtils {
 public:
  TWipeUtils() = delete;

  // The seed of the random choices. A project sets it from its stored seed, so that a show replays
  // the same random transitions.
  static inline uint32_t WipeRandSeed = 0;
  // The id chosen last.
  static inline int32_t LastWipeId = 0;
  // Triples every duration (the editor's preview of transitions).
  static inline bool SlowMotion = false;
  // Created transitions can be cut short by a click or Esc (set by the replayer).
  static inline bool AbortOnUserInput = false;
  // The screen size that durations are scaled against; (0, 0) asks the primary screen.
  static inline vl::Point ScreenSize{0, 0};

  // The definition id that (group, index) chooses for the target. A pair that names no entry (a
  // value read from a file) gives 0, "No transition"; so does a group without a suitable transition.
  static int ChooseWipeId(int group, int index, bool forBackground);

  // The definition id that ChooseWipeId would give for (group, index) without drawing at random or
  // stepping a group's cursor; -1 when the choice depends on such a draw (it is made only as the
  // transition starts). Changes nothing.
  static int FixedWipeId(int group, int index, bool forBackground);
  // Works out ahead, on the calling thread, the tables of the effect of definition id over area of
  // pictures of pictureSize (see TransitionEffect::WarmTables); an unknown id does nothing.
  static void WarmTables(int id, vl::Point pictureSize, const vl::Rect& area);

  // The effect of the definition at the index (table order) with its duration for a target of the
  // given size. Asserts a valid index.
  static TWipeTransition CreateTransition(int index, int width, int height);
  static TWipeTransition CreateTransitionFor(int group, int index, int width, int height, bool forBackground);

  // The effect description of a definition (family and parameters); the blinds have their own.
  static vl::EffectSpec EffectSpecOf(const TWipeDef& def);
  // A new effect for the definition, without timing.
  static std::unique_ptr<vl::TransitionEffect> CreateEffect(const TWipeDef& def);
  // The duration in milliseconds for a target of width x height on a screen of the given size.
  static int DurationFor(const TWipeDef& def, int width, int height, vl::Point screen);
};
