/*
 * Checks the fixed transition catalogue and its group tables: how many definitions there are, how
 * they split by kind and usage, selected rows field by field, and the failures on ids or indices
 * outside the tables. The group tests check where each group starts in a flat entry numbering and
 * how many entries it holds. They also check selected entries, that every entry names a known
 * transition or group, and the bounds that IsValidEntry, GetEntry and GetGroupName enforce. Group
 * 0 has no stored transitions of its own: it reports its two choosers followed by one entry per
 * definition.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "model/transitions/WipeGroups_Prj.h"
#include "model/transitions/WipesDefs_Prj.h"
#include "pool/Exceptions.h"

namespace {

// Returns the message of an EAssertionFailed, or an empty string when call returns normally; any
// other exception passes through. Callers test a prefix with rfind(prefix, 0) == 0, which an empty
// result fails.
std::string FailureOf(void (*call)()) {
  try {
    call();
  } catch (const EAssertionFailed& e) {
    return e.Message();
  }
  return "";
}

TEST(WipeCatalogueTest, HoldsTheDefinitionsWithTheirKindsAndUsages) {
  // ASSERT ends the test on a wrong count, since every later loop and total depends on it.
  ASSERT_EQ(TWipeDefs::GetCount(), 212);
  // Each map counts definitions per value: EffectKind to count and Usage to count.
  std::map<int, int> kinds, usages;
  std::set<int> ids;
  for (int i = 0; i < TWipeDefs::GetCount(); ++i) {
    const TWipeDef d = TWipeDefs::GetWipeDef(i);
    ++kinds[d.EffectKind];
    ++usages[d.Usage];
    // insert reports false for an id already seen, which flags a duplicate.
    EXPECT_TRUE(ids.insert(d.Id).second) << "duplicate id " << d.Id;
    EXPECT_EQ(d.Reserved, 0);
    EXPECT_FALSE(d.Name.empty());
    // The round trip shows that ids map one-to-one onto positions.
    EXPECT_EQ(TWipeDefs::IndexOfId(d.Id), i);
  }
  // The kind counts sum to 212, as do the usage counts (182 + 19 + 11).
  const std::map<int, int> expectedKinds = {{0, 1},  {1, 8},  {2, 4},   {3, 4},   {4, 16},
                                            {5, 30}, {6, 26}, {7, 52},  {8, 4},   {9, 7},
                                            {10, 4}, {11, 8}, {12, 18}, {13, 25}, {14, 5}};
  EXPECT_EQ(kinds, expectedKinds);
  EXPECT_EQ(usages, (std::map<int, int>{{0, 182}, {1, 19}, {2, 11}}));
}

TEST(WipeCatalogueTest, PinnedDefinitions) {
  struct Row {
    int id, kind, direction, speed, scaling, p1, p2, p3, p4, usage;
    const char* name;
    const char* remark;
  };
  const Row rows[] = {
      {0, 0, 1, 0, 0, -1, -1, -1, -1, 0, "No transition (Draw immediately)", ""},
      {8, 4, 1, 80, 0, 8, -1, -1, -1, 2, "Side blinds from left - size 1", ""},
      {23, 4, 4, 140, 0, 64, -1, -1, -1, 1, "Side blinds from bottom - size 4", ""},
      {32, 1, 3, 80, 0, 8, -1, -1, -1, 2, "Centered vertical blinds - size 1", ""},
      {41, 2, 1, 250, 0, 64, -1, -1, -1, 1, "Plait - size 4", ""},
      {47, 3, 1, 250, 0, 10, -1, -1, -1, 0, "Mosaic - size 4", ""},
      {50, 5, 1, 150, 33, 2, -1, -1, -1, 0, "Flickering edge from left to right - size -3", "A bit slow"},
      {53, 5, 1, 99, 33, 30, -1, -1, -1, 0, "Flickering edge from left to right", ""},
      {73, 5, 4, 100, 33, 200, -1, -1, -1, 2, "Flickering edge from bottom to top - size +2",
       "Nice for small objects"},
      {101, 5, 8, 100, 33, -1, -1, -1, -1, 0, "Wipe from corner - up and left", ""},
      {203, 8, 4, 100, 33, -1, -1, -1, -1, 1, "Push in from bottom", "(nice with 2 passes, reversed)"},
      {400, 6, 9, 100, 33, 0, 0, -1, -1, 0, "Shrink original to center;", ""},
      {504, 6, 7, 100, 33, 0, 1, -1, -1, 0, "Enlarge from bottom left corner", ""},
      {554, 7, 0, 100, 33, 1, 2, -1, -1, 0, "Clock, inverted", ""},
      {853, 7, 0, 100, 33, 5, 8, -1, -1, 0, "Radial to  right from center", ""},
      {1002, 9, 0, 160, 0, 9, -1, -1, -1, 0, "Spiral Inverted", ""},
      {1050, 10, 2, 200, 33, -1, -1, -1, -1, 0, "Drip from left", ""},
      {1305, 12, 0, 100, 33, 2, 3, -1, -1, 0, "Circle from bottom left corner", ""},
      {1400, 13, 0, 200, 50, 1, 1, 20, 20, 0, "Random mosaic", ""},
      {1405, 13, 0, 800, 100, 2, 5, 20, 1, 0, "Paint roll from left to right, bottom strokes", ""},
      {1551, 13, 0, 700, 100, 3, 2, 1, 50, 0, "Large Paint roll from bottom to top, snake", ""},
      {1605, 14, 0, 30, 0, -1, -1, -1, -1, 0, "Very Fast Fade-over/Blend", ""},
  };
  // Rows are looked up by id, so their order is free.
  for (const Row& r : rows) {
    const TWipeDef d = TWipeDefs::GetWipeDef(TWipeDefs::IndexOfId(r.id));
    EXPECT_EQ(d.EffectKind, r.kind) << r.id;
    EXPECT_EQ(d.Direction, r.direction) << r.id;
    EXPECT_EQ(d.Speed, r.speed) << r.id;
    EXPECT_EQ(d.SizeScaling, r.scaling) << r.id;
    EXPECT_EQ(d.Param1, r.p1) << r.id;
    EXPECT_EQ(d.Param2, r.p2) << r.id;
    EXPECT_EQ(d.Param3, r.p3) << r.id;
    EXPECT_EQ(d.Param4, r.p4) << r.id;
    EXPECT_EQ(d.Usage, r.usage) << r.id;
    EXPECT_EQ(d.Name, r.name) << r.id;
    EXPECT_EQ(d.Remark, r.remark) << r.id;
  }
  // Pins two positions: id 1405 at index 182 and id 1605 at the last index, 211, which is the
  // count minus one.
  EXPECT_EQ(TWipeDefs::IndexOfId(1400), 182);
  EXPECT_EQ(TWipeDefs::IndexOfId(1605), 211);
}

// Id 1 is not in the catalogue: IndexOfId throws, while FindId returns -1 for it. Indices 212 and
// -1 lie outside 0..211, so GetWipeDef throws with a fixed prefix.
TEST(WipeCatalogueTest, UnknownIdOrIndexFails) {
  EXPECT_EQ(FailureOf([] { TWipeDefs::IndexOfId(1); }).rfind("Wipe not found", 0), 0u);
  EXPECT_EQ(FailureOf([] { TWipeDefs::GetWipeDef(212); }).rfind("99456456", 0), 0u);
  EXPECT_EQ(FailureOf([] { TWipeDefs::GetWipeDef(-1); }).rfind("99456456", 0), 0u);
  EXPECT_EQ(TWipeDefs::FindId(1), -1);
}

// The listed groups do not run in order through the flat numbering: group 13 occupies 2..7, group
// 12 occupies 8..37 and group 1 starts at 38. Group 0 reports 214 entries, its 2 choosers plus 212
// definitions.
TEST(WipeCatalogueTest, GroupsStartAndCountAsListed) {
  struct Row {
    int group, first, count;
  };
  const Row rows[] = {
      {0, 0, 214},   {1, 38, 10},   {2, 48, 10},   {3, 58, 23},   {4, 88, 11},   {5, 81, 7},    {6, 99, 5},
      {7, 104, 14},  {8, 118, 11},  {9, 129, 19},  {10, 148, 6},  {11, 154, 35}, {12, 8, 30},   {13, 2, 6},
      {14, 189, 26}, {15, 215, 6},  {16, 221, 6},  {17, 227, 6},  {18, 233, 6},  {19, 239, 6},  {20, 245, 6},
      {21, 251, 7},  {22, 258, 4},  {23, 262, 7},  {24, 269, 10}, {25, 279, 6},  {26, 285, 4},  {27, 289, 6},
      {28, 295, 4},  {29, 299, 10}, {30, 309, 10}, {31, 319, 10}, {32, 329, 10}, {33, 339, 8},  {34, 347, 6},
      {35, 353, 6},  {36, 359, 6},  {37, 365, 12}, {38, 377, 6},  {39, 383, 6},  {40, 389, 10}, {41, 399, 6},
      {42, 405, 10}, {43, 415, 6},  {44, 421, 6},
  };
  ASSERT_EQ(TWipeGroups::GetGroupCount(), 45);
  // Guards that the table lists all 45 groups.
  ASSERT_EQ(std::size(rows), 45u);
  for (const Row& r : rows) {
    EXPECT_EQ(TWipeGroups::FirstEntryIndex(r.group), r.first) << r.group;
    EXPECT_EQ(TWipeGroups::GetEntryCount(r.group), r.count) << r.group;
  }
  // One past the last group gives the end of the flat table: group 44 starts at 421 and holds 6,
  // which ends at 427.
  EXPECT_EQ(TWipeGroups::FirstEntryIndex(45), 427);
  EXPECT_EQ(TWipeGroups::GetGroupName(0), "All Transitions");
  EXPECT_EQ(TWipeGroups::GetGroupName(1), "1.1  Stylish Collection");
  EXPECT_EQ(TWipeGroups::GetGroupName(33), "2.21 Pixels");
  EXPECT_EQ(TWipeGroups::GetGroupName(44), "2.32 Fade-over/Blend");
}

// In group 0 the definition at index i sits at entry i + 2, so entry 3 is id 8 and entry 213 is id
// 1605. A link stores its target group in SubGroupId and 0 in Value; group 3 entry 2, for example,
// leads to group 13.
TEST(WipeCatalogueTest, EntriesOfTheVirtualAndTheListedGroups) {
  struct Row {
    int group, index, kind, subGroup, value;
  };
  const Row rows[] = {
      {0, 0, wgeRandom, 14, 0},          {0, 1, wgeNext, 14, 0},
      {0, 2, wgeTransition, 14, 0},      {0, 3, wgeTransition, 14, 8},
      {0, 213, wgeTransition, 14, 1605}, {3, 2, wgeLink, 13, 0},
      {3, 22, wgeLink, 39, 0},           {12, 29, wgeTransition, 14, 41},
      {35, 5, wgeTransition, 14, 1100},  {44, 0, wgeTransition, 14, 1595},
      {44, 5, wgeTransition, 14, 1000},
  };
  for (const Row& r : rows) {
    const TWipeGroupEntry e = TWipeGroups::GetEntry(r.group, r.index);
    EXPECT_EQ(e.GroupId, r.group) << r.group << "/" << r.index;
    EXPECT_EQ(e.EntryKind, r.kind) << r.group << "/" << r.index;
    EXPECT_EQ(e.SubGroupId, r.subGroup) << r.group << "/" << r.index;
    EXPECT_EQ(e.Value, r.value) << r.group << "/" << r.index;
  }
}

// Walks every entry of every group, counting them in total.
TEST(WipeCatalogueTest, EveryGroupEntryNamesAKnownTransitionOrGroup) {
  int total = 0;
  for (int g = 0; g < TWipeGroups::GetGroupCount(); ++g) {
    for (int i = 0; i < TWipeGroups::GetEntryCount(g); ++i, ++total) {
      const TWipeGroupEntry e = TWipeGroups::GetEntry(g, i);
      if (e.EntryKind == wgeTransition) {
        // FindId returns -1 for an id that is not defined, so a dangling transition fails here.
        EXPECT_GE(TWipeDefs::FindId(e.Value), 0) << g << "/" << i;
      }
      if (e.EntryKind == wgeLink) {
        EXPECT_LT(e.SubGroupId, 45) << g << "/" << i;
        EXPECT_EQ(e.Value, 0);
      }
    }
  }
  // The listed groups hold 425 entries; group 0 adds one per definition to its two choosers.
  EXPECT_EQ(total, 427 - 2 + 214);
}

// Group 13 holds 6 entries, so index 6 is the first out of range; 45 equals the group count.
// GetEntry and GetGroupName throw on such input rather than returning a default.
TEST(WipeCatalogueTest, EntriesOutsideAGroupAreRefused) {
  EXPECT_FALSE(TWipeGroups::IsValidEntry(13, 6));
  EXPECT_FALSE(TWipeGroups::IsValidEntry(-1, 0));
  EXPECT_FALSE(TWipeGroups::IsValidEntry(45, 0));
  EXPECT_FALSE(TWipeGroups::IsValidEntry(0, 214));
  EXPECT_TRUE(TWipeGroups::IsValidEntry(0, 213));
  EXPECT_THROW(TWipeGroups::GetEntry(13, 6), EAssertionFailed);
  EXPECT_THROW(TWipeGroups::GetGroupName(45), EAssertionFailed);
}

}  // namespace
