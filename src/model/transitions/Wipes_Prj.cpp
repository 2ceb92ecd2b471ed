/*
 * Turns a setting of (group, index) into a transition definition id, and a definition into an
 * effect with its duration. ChooseWipeId reads the entry and, by its kind, returns a transition
 * id, recurses into a linked group, or hands a random or next choice to ChooseRandom or
 * ChooseNext. Those two judge each entry they meet with JudgeEntry, which skips definitions that
 * do not suit the target and recurses into ChooseWipeId for links. Random draws run on
 * WipeRandSeed, and next choices move each group's stored cursor. CreateTransitionFor resolves the
 * chosen id to a table index, and CreateTransition builds the effect with a duration scaled to the
 * target's size.
 */
#include "model/transitions/Wipes_Prj.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

#include "model/transitions/WipeGroups_Prj.h"
#include "model/transitions/ksBlinds.h"
#include "pool/Assert.h"
#include "pool/Random.h"
#include "pool/kestroStrings.h"

namespace {

// A random choice draws until it meets a suitable entry; the group is known to hold one, so this
// bound is never reached in practice and only keeps a damaged table from hanging the program.
constexpr int kMaxRandomDraws = 100000;

// The base duration of a transition at Speed 100.
constexpr int kBaseDurationMs = 600;

// An id that is not in the catalogue suits no target, so a choice that meets it goes on.
bool SuitsTarget(int id, bool forBackground) {
  const int index = TWipeDefs::FindId(id);
  return index >= 0 && TWipeDefs::SuitsTarget(TWipeDefs::GetWipeDef(index), forBackground);
}

// Judges an entry met by a random or next choice: true (done) with id set when it yields a
// transition for the target; false when the choice has to go on.
bool JudgeEntry(const TWipeGroupEntry& e, bool forBackground, int& id) {
  // A chooser entry (random or next), like an unknown kind, never ends a choice, so a draw that
  // lands on one is skipped rather than followed.
  switch (e.EntryKind) {
    case wgeTransition:
      id = e.Value;
      return SuitsTarget(e.Value, forBackground);
    case wgeLink:
      // A link ends the choice whatever it yields: when the linked group has nothing suitable,
      // ChooseWipeId gives 0 and that 0 is the result.
      id = TWipeUtils::ChooseWipeId(e.SubGroupId, e.Value, forBackground);
      return true;
    default:
      return false;
  }
}

int ChooseRandom(int group, bool forBackground) {
  const int count = TWipeGroups::GetEntryCount(group);
  int id = 0;
  for (int draw = 0; draw < kMaxRandomDraws; ++draw) {
    // Each draw loads the shared generator from WipeRandSeed and stores its state back, so the
    // transition choices form one sequence from the stored seed whatever else draws from the
    // generator between them.
    vl::SetRandSeed(TWipeUtils::WipeRandSeed);
    const int i = vl::Random(count);
    TWipeUtils::WipeRandSeed = vl::RandSeed();
    if (JudgeEntry(TWipeGroups::GetEntry(group, i), forBackground, id)) return id;
  }
  return 0;
}

int ChooseNext(int group, bool forBackground) {
  const int count = TWipeGroups::GetEntryCount(group);
  int id = 0;
  // One round through the group meets a suitable entry when the group has one.
  for (int step = 0; step <= 2 * count; ++step) {
    // The cursor holds the last index chosen; past the last entry, or from a cursor out of range,
    // it wraps to 0. With count 5 and cursor 4, i is 5 and wraps to 0.
    int i = TWipeGroups::GetNextCursor(group) + 1;
    if (i >= count || i < 0) i = 0;
    const bool done = JudgeEntry(TWipeGroups::GetEntry(group, i), forBackground, id);
    // The cursor moves on even past a skipped entry, so the next step and the next call start
    // after it.
    TWipeGroups::SetNextCursor(group, i);
    if (done) return id;
  }
  return 0;
}

vl::Point CurrentScreenSize() {
  // A ScreenSize with both sides positive wins. Otherwise the primary screen is asked, but only
  // under a QGuiApplication; (0, 0) makes DurationFor treat every target as full-screen.
  if (TWipeUtils::ScreenSize.X > 0 && TWipeUtils::ScreenSize.Y > 0) return TWipeUtils::ScreenSize;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      return {screen->size().width(), screen->size().height()};
    }
  }
  return {0, 0};
}

// Rounded half to even; a 3 x 4 area gives 5.
int Diagonal(int width, int height) {
  return vl::RoundHalfEven(
      std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height));
}

}  // namespace

int TWipeUtils::ChooseWipeId(int group, int index, bool forBackground) {
  // An invalid pair also sets LastWipeId, so it never keeps an earlier id.
  if (!TWipeGroups::IsValidEntry(group, index)) {
    LastWipeId = 0;
    return 0;
  }
  const TWipeGroupEntry e = TWipeGroups::GetEntry(group, index);
  // -1 survives only for an unknown entry kind, which the assertion below reports.
  int id = -1;
  switch (e.EntryKind) {
    case wgeTransition:
      id = e.Value;
      break;
    case wgeLink:
      // A link is followed only when the linked group exists and has something suitable. Value is
      // then an index within that group, whose entry may itself be a chooser or another link.
      id = TWipeGroups::IsValidEntry(e.SubGroupId, 0) &&
                   TWipeGroups::HasUsableWipe(e.SubGroupId, forBackground)
               ? ChooseWipeId(e.SubGroupId, e.Value, forBackground)
               : 0;
      break;
    case wgeRandom:
      // HasUsableWipe is checked first, so ChooseRandom and ChooseNext run only over a group in
      // which a suitable entry exists.
      id = TWipeGroups::HasUsableWipe(group, forBackground) ? ChooseRandom(group, forBackground) : 0;
      break;
    case wgeNext:
      id = TWipeGroups::HasUsableWipe(group, forBackground) ? ChooseNext(group, forBackground) : 0;
      break;
    default:
      break;
  }
  LastWipeId = id;
  VL_ASSERT(id != -1, "Wipe group not found");
  return id;
}

int TWipeUtils::FixedWipeId(int group, int index, bool forBackground) {
  // Links between groups are followed as ChooseWipeId follows them; a chain longer than the groups
  // goes round in circles and fixes nothing.
  for (int hops = 0; hops <= TWipeGroups::GetGroupCount(); ++hops) {
    if (!TWipeGroups::IsValidEntry(group, index)) return 0;
    const TWipeGroupEntry e = TWipeGroups::GetEntry(group, index);
    switch (e.EntryKind) {
      case wgeTransition:
        return e.Value;
      case wgeLink:
        if (!TWipeGroups::IsValidEntry(e.SubGroupId, 0) ||
            !TWipeGroups::HasUsableWipe(e.SubGroupId, forBackground))
          return 0;
        group = e.SubGroupId;
        index = e.Value;
        break;
      case wgeRandom:
      case wgeNext:
        // Over a group with something suitable, a chooser depends on a draw (-1); over one
        // without, ChooseWipeId would give 0 at once.
        return TWipeGroups::HasUsableWipe(group, forBackground) ? -1 : 0;
      default:
        return -1;
    }
  }
  return -1;
}

void TWipeUtils::WarmTables(int id, vl::Point pictureSize, const vl::Rect& area) {
  const int index = TWipeDefs::FindId(id);
  if (index < 0) return;
  // CreateEffect can give no effect, which is checked before warming.
  if (std::unique_ptr<vl::TransitionEffect> effect = CreateEffect(TWipeDefs::GetWipeDef(index)))
    effect->WarmTables(pictureSize, area);
}

vl::EffectSpec TWipeUtils::EffectSpecOf(const TWipeDef& def) {
  using vl::EffectFamily;
  vl::EffectSpec spec;
  // The catalogue direction is passed on as it is; the families built with EffectDirection::None
  // below are not given it.
  const auto direction = static_cast<vl::EffectDirection>(def.Direction);
  switch (def.EffectKind) {
    case wekFlickerFree:
      spec.Family = EffectFamily::None;
      break;
    case wekWipe:
      spec = {EffectFamily::Wipe, direction, def.Param1};
      break;
    case wekSlide:
      spec = {EffectFamily::Slide, direction, def.Param1, def.Param2};
      break;
    case wekRadial:
      spec = {EffectFamily::Radial, vl::EffectDirection::None, def.Param1, def.Param2};
      break;
    case wekPush:
      spec = {EffectFamily::Push, direction};
      break;
    case wekFuse:
      spec = {EffectFamily::Fuse, vl::EffectDirection::None, def.Param1};
      break;
    case wekDrip:
      spec = {EffectFamily::Drip, direction};
      break;
    case wekDiagonal:
      spec = {EffectFamily::Diagonal, vl::EffectDirection::None, def.Param1, def.Param2};
      break;
    case wekCircle:
      spec = {EffectFamily::Circle, vl::EffectDirection::None, def.Param1, def.Param2};
      break;
    case wekBlock:
      spec = {EffectFamily::Block, vl::EffectDirection::None, def.Param1, def.Param2, def.Param3, def.Param4};
      break;
    case wekBlend:
      spec.Family = EffectFamily::Blend;
      break;
    default:
      // The blinds (kinds 1 to 4) are not effects of a family; CreateEffect makes them.
      break;
  }
  return spec;
}

std::unique_ptr<vl::TransitionEffect> TWipeUtils::CreateEffect(const TWipeDef& def) {
  VL_ASSERT(def.EffectKind <= wekBlend, "Unknown transition effect kind");
  // Catalogue directions 0 to 4 have the same values as TBlindsDirection.
  const auto direction = static_cast<TBlindsDirection>(def.Direction);
  std::unique_ptr<TBlindsWipeTransition> blinds;
  switch (def.EffectKind) {
    case wekCenteredBlinds:
      blinds = std::make_unique<TCenteredBlindsWipeTransition>();
      break;
    case wekPlaitBlinds:
      blinds = std::make_unique<TPlaitBlindsWipeTransition>();
      break;
    case wekRandomMosaic:
      blinds = std::make_unique<TRandomMosaicTransition>();
      break;
    case wekSideBlinds:
      blinds = std::make_unique<TSideBlindsWipeTransition>();
      break;
    default:
      return vl::CreateEffect(EffectSpecOf(def));
  }
  // Param1 sets the cell size; PixelSize keeps the constructor's default. The mosaic takes no
  // direction.
  blinds->CellSize = def.Param1;
  if (def.EffectKind != wekRandomMosaic) blinds->Direction = direction;
  return blinds;
}

int TWipeUtils::DurationFor(const TWipeDef& def, int width, int height, vl::Point screen) {
  // Integer percent of 600 ms: Speed 75 gives 450. With SizeScaling 50, a 960 x 540 target on a
  // 1920 x 1080 screen has diagonals 1101 and 2203, so f is about 0.5, b about 0.25, and 600 ms
  // loses 150 to become 450. A target larger than the screen makes f negative and lengthens the
  // run.
  int ms = def.Speed * kBaseDurationMs / 100;
  const int sd = Diagonal(screen.X, screen.Y);
  const int td = Diagonal(width, height);
  // Without a screen to compare with, the target counts as full-screen.
  const double f = sd > 0 ? 1.0 - static_cast<double>(td) / sd : 0.0;
  const double b = def.SizeScaling * f / 100.0;
  ms -= vl::RoundHalfEven(ms * b);
  // Slow motion triples the duration after it has been scaled for size.
  if (SlowMotion) ms *= 3;
  return ms;
}

TWipeTransition TWipeUtils::CreateTransition(int index, int width, int height) {
  const TWipeDef def = TWipeDefs::GetWipeDef(index);
  TWipeTransition t;
  t.Effect = CreateEffect(def);
  t.Duration = DurationFor(def, width, height, CurrentScreenSize());
  t.Passes = 1;
  t.AbortOnClick = AbortOnUserInput;
  t.AbortOnEscape = AbortOnUserInput;
  return t;
}

TWipeTransition TWipeUtils::CreateTransitionFor(int group, int index, int width, int height,
                                                bool forBackground) {
  // IndexOfId asserts when the chosen id is missing, so every id a choice can give, 0 included,
  // must be in the catalogue.
  return CreateTransition(TWipeDefs::IndexOfId(ChooseWipeId(group, index, forBackground)), width, height);
}
