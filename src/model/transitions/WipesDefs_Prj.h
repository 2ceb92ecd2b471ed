#pragma once
// The fixed catalogue of transitions: every transition the programs can run is one definition here,
// with its effect kind and parameters. Definitions are addressed by their index in table order; the
// id is a stable number that the groups refer to.

#include <cstdint>
#include <string_view>

// Effect kinds of TWipeDef::EffectKind.
enum TWipeEffectKind : uint8_t {
  wekFlickerFree = 0,  // the new picture at once
  wekCenteredBlinds = 1,
  wekPlaitBlinds = 2,
  wekRandomMosaic = 3,
  wekSideBlinds = 4,
  wekWipe = 5,
  wekSlide = 6,
  wekRadial = 7,
  wekPush = 8,
  wekFuse = 9,
  wekDrip = 10,
  wekDiagonal = 11,
  wekCircle = 12,
  wekBlock = 13,
  wekBlend = 14,
};

// Directions of TWipeDef::Direction.
enum TWipeDirection : uint8_t {
  wdNone = 0,
  wdRight = 1,
  wdLeft = 2,
  wdDown = 3,
  wdUp = 4,
  wdDownRight = 5,
  wdDownLeft = 6,
  wdUpRight = 7,
  wdUpLeft = 8,
  wdIn = 9,
  wdOut = 10,
};

// Targets of TWipeDef::Usage.
enum TWipeUsage : uint8_t {
  wuAny = 0,
  wuBackgroundOnly = 1,
  wuObjectOnly = 2,
};

struct TWipeDef {
  int32_t Id;
  uint8_t EffectKind;   // TWipeEffectKind
  int32_t Reserved;     // always 0
  uint8_t Direction;    // TWipeDirection
  int32_t Speed;        // duration in percent of 600 ms
  int32_t SizeScaling;  // percent by which small targets run faster
  int32_t Param1;       // meaning depends on the kind; -1 where unused
  int32_t Param2;
  int32_t Param3;
  int32_t Param4;
  uint8_t Usage;  // TWipeUsage
  std::string_view Name;
  std::string_view Remark;
};

class TWipeDefs {
 public:
  TWipeDefs() = delete;

  static int GetCount();
  // A copy of the definition at the index; asserts 0 <= index < GetCount().
  static TWipeDef GetWipeDef(int index);
  // The index of the (last) definition with the id; asserts "Wipe not found" when there is none.
  static int IndexOfId(int id);
  // As IndexOfId, but -1 when there is none (for callers that fall back instead of failing).
  static int FindId(int id);

  // The usage rule: a definition for any target suits both; the others suit only backgrounds or
  // only objects on them.
  static bool SuitsTarget(const TWipeDef& def, bool forBackground);
};
