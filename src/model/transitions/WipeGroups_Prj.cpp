/*
 * Holds the transition groups as a fixed list of names and one table of entries, and answers group
 * counts, names and entries, and whether a group can offer a transition for a background or an
 * object. Each row of kEntries holds a group, a kind, a linked group and a value. GetEntry finds
 * entry n of a group by adding n to the group's first row, so all rows of a group must stay next
 * to each other. Group 0 is partly built on the fly: its first two entries come from the table,
 * and the rest are one transition entry per TWipeDefs definition. A per-group cursor array is
 * stored here, and only GetNextCursor, SetNextCursor and ResetNextCursors read, write or zero it.
 */
#include "model/transitions/WipeGroups_Prj.h"

#include <array>

#include "model/transitions/WipesDefs_Prj.h"
#include "pool/Assert.h"

namespace {

// Must equal the number of names in kGroupNames; group numbers in the table and from callers lie
// in 0..kGroupCount-1.
constexpr int kGroupCount = 45;
// The size of kEntries; the std::array is sized by it, so adding rows means raising this count.
constexpr int kEntryCount = 427;
// Group 0 lists its two choosers, then every definition of the catalogue.
constexpr int kAllGroupChoosers = 2;
// The linked-group value placed in the entries that GetEntry builds for group 0.
constexpr uint8_t kNoSubGroup = 14;

// Indexed by group number; GetGroupName copies the text out.
constexpr std::array<std::string_view, kGroupCount> kGroupNames = {{
    "All Transitions",
    "1.1  Stylish Collection",
    "1.2  Discrete Collection",
    "1.3  Fancy Collection",
    "1.4  Photo Gallery Collection",
    "1.5  Art Gallery Collection",
    "1.6  Circle Collection",
    "1.7  Circle and Radials Collection",
    "1.8  Radials Collection",
    "1.9  Wipes Collection",
    "1.10 Paint-roll Collection",
    "1.11 Wipe-mania Collection",
    "2.1  Blinds",
    "2.2  Mosaic",
    "2.3  Flickering Edge",
    "2.4  Wipe from Corner",
    "2.5  Slide",
    "2.6  Push",
    "2.7  Slide, Squeeze Original",
    "2.8  Widen",
    "2.9  Widen, Squeeze Original",
    "2.10 Shrink Original",
    "2.11 Wipe Center",
    "2.12 Enlarge",
    "2.13 Clock",
    "2.14 Mill",
    "2.15 Fan",
    "2.16 Radial with Two Lines",
    "2.17 Radial from Center",
    "2.18 Radial",
    "2.19 Dual Radial",
    "2.20 Radial Corner",
    "2.21 Radial Corner2",
    "2.21 Pixels",
    "2.22 Drip",
    "2.23 Diagonal",
    "2.24 Dual Diagonal",
    "2.25 Circle",
    "2.26 Circle from the Edge",
    "2.27 Circle to Edge",
    "2.28 Paint-roll",
    "2.29 Paint-roll, Snake",
    "2.30 Big Paint-roll",
    "2.31 Big Paint-roll, Snake",
    "2.32 Fade-over/Blend",
}};

// Group, entry kind, linked group, value; the entries of each group together.
constexpr std::array<TWipeGroupEntry, kEntryCount> kEntries = {{
    {0, 2, 14, 0},     {0, 3, 14, 0},     {13, 2, 14, 0},    {13, 3, 14, 0},    {13, 0, 14, 44},
    {13, 0, 14, 45},   {13, 0, 14, 46},   {13, 0, 14, 47},   {12, 2, 14, 0},    {12, 3, 14, 0},
    {12, 0, 14, 8},    {12, 0, 14, 9},    {12, 0, 14, 10},   {12, 0, 14, 11},   {12, 0, 14, 12},
    {12, 0, 14, 13},   {12, 0, 14, 14},   {12, 0, 14, 15},   {12, 0, 14, 16},   {12, 0, 14, 17},
    {12, 0, 14, 18},   {12, 0, 14, 19},   {12, 0, 14, 20},   {12, 0, 14, 21},   {12, 0, 14, 22},
    {12, 0, 14, 23},   {12, 0, 14, 28},   {12, 0, 14, 29},   {12, 0, 14, 30},   {12, 0, 14, 31},
    {12, 0, 14, 32},   {12, 0, 14, 33},   {12, 0, 14, 34},   {12, 0, 14, 35},   {12, 0, 14, 38},
    {12, 0, 14, 39},   {12, 0, 14, 40},   {12, 0, 14, 41},   {1, 2, 14, 0},     {1, 3, 14, 0},
    {1, 0, 14, 9},     {1, 0, 14, 10},    {1, 0, 14, 29},    {1, 0, 14, 30},    {1, 0, 14, 39},
    {1, 0, 14, 40},    {1, 0, 14, 45},    {1, 0, 14, 46},    {2, 2, 14, 0},     {2, 3, 14, 0},
    {2, 0, 14, 45},    {2, 0, 14, 47},    {2, 0, 14, 100},   {2, 0, 14, 52},    {2, 0, 14, 150},
    {2, 0, 14, 200},   {2, 0, 14, 451},   {2, 0, 14, 1600},  {3, 2, 14, 0},     {3, 3, 14, 0},
    {3, 1, 13, 0},     {3, 1, 15, 0},     {3, 1, 17, 0},     {3, 1, 18, 0},     {3, 1, 21, 0},
    {3, 1, 22, 0},     {3, 1, 23, 0},     {3, 1, 24, 0},     {3, 1, 25, 0},     {3, 1, 26, 0},
    {3, 1, 27, 0},     {3, 1, 28, 0},     {3, 1, 29, 0},     {3, 1, 30, 0},     {3, 1, 31, 0},
    {3, 1, 32, 0},     {3, 1, 34, 0},     {3, 1, 36, 0},     {3, 1, 37, 0},     {3, 1, 38, 0},
    {3, 1, 39, 0},     {5, 2, 14, 0},     {5, 3, 14, 0},     {5, 1, 12, 0},     {5, 1, 13, 0},
    {5, 1, 33, 0},     {5, 0, 14, 1600},  {5, 0, 14, 1000},  {4, 2, 14, 0},     {4, 3, 14, 0},
    {4, 1, 12, 0},     {4, 1, 16, 0},     {4, 1, 17, 0},     {4, 1, 18, 0},     {4, 1, 19, 0},
    {4, 1, 20, 0},     {4, 1, 21, 0},     {4, 1, 22, 0},     {4, 1, 23, 0},     {6, 2, 14, 0},
    {6, 3, 14, 0},     {6, 1, 37, 0},     {6, 1, 38, 0},     {6, 1, 39, 0},     {7, 2, 14, 0},
    {7, 3, 14, 0},     {7, 1, 24, 0},     {7, 1, 25, 0},     {7, 1, 26, 0},     {7, 1, 27, 0},
    {7, 1, 28, 0},     {7, 1, 29, 0},     {7, 1, 30, 0},     {7, 1, 31, 0},     {7, 1, 32, 0},
    {7, 1, 37, 0},     {7, 1, 38, 0},     {7, 1, 39, 0},     {8, 2, 14, 0},     {8, 3, 14, 0},
    {8, 1, 24, 0},     {8, 1, 25, 0},     {8, 1, 26, 0},     {8, 1, 27, 0},     {8, 1, 28, 0},
    {8, 1, 29, 0},     {8, 1, 30, 0},     {8, 1, 31, 0},     {8, 1, 32, 0},     {9, 2, 14, 0},
    {9, 3, 14, 0},     {9, 1, 14, 0},     {9, 1, 15, 0},     {9, 1, 22, 0},     {9, 1, 24, 0},
    {9, 1, 25, 0},     {9, 1, 26, 0},     {9, 1, 27, 0},     {9, 1, 28, 0},     {9, 1, 29, 0},
    {9, 1, 30, 0},     {9, 1, 31, 0},     {9, 1, 32, 0},     {9, 1, 35, 0},     {9, 1, 36, 0},
    {9, 1, 37, 0},     {9, 1, 38, 0},     {9, 1, 39, 0},     {10, 2, 14, 0},    {10, 3, 14, 0},
    {10, 1, 40, 0},    {10, 1, 41, 0},    {10, 1, 42, 0},    {10, 1, 43, 0},    {11, 2, 14, 0},
    {11, 3, 14, 0},    {11, 1, 12, 0},    {11, 1, 13, 0},    {11, 1, 14, 0},    {11, 1, 15, 0},
    {11, 1, 16, 0},    {11, 1, 17, 0},    {11, 1, 18, 0},    {11, 1, 19, 0},    {11, 1, 20, 0},
    {11, 1, 21, 0},    {11, 1, 22, 0},    {11, 1, 23, 0},    {11, 1, 24, 0},    {11, 1, 25, 0},
    {11, 1, 26, 0},    {11, 1, 27, 0},    {11, 1, 28, 0},    {11, 1, 29, 0},    {11, 1, 30, 0},
    {11, 1, 31, 0},    {11, 1, 32, 0},    {11, 1, 33, 0},    {11, 1, 35, 0},    {11, 1, 36, 0},
    {11, 1, 37, 0},    {11, 1, 38, 0},    {11, 1, 39, 0},    {11, 1, 40, 0},    {11, 1, 41, 0},
    {11, 1, 42, 0},    {11, 1, 43, 0},    {11, 0, 14, 1600}, {11, 0, 14, 1000}, {14, 2, 14, 0},
    {14, 3, 14, 0},    {14, 0, 14, 50},   {14, 0, 14, 51},   {14, 0, 14, 52},   {14, 0, 14, 53},
    {14, 0, 14, 54},   {14, 0, 14, 55},   {14, 0, 14, 56},   {14, 0, 14, 57},   {14, 0, 14, 58},
    {14, 0, 14, 59},   {14, 0, 14, 60},   {14, 0, 14, 61},   {14, 0, 14, 62},   {14, 0, 14, 63},
    {14, 0, 14, 64},   {14, 0, 14, 65},   {14, 0, 14, 66},   {14, 0, 14, 67},   {14, 0, 14, 68},
    {14, 0, 14, 69},   {14, 0, 14, 70},   {14, 0, 14, 71},   {14, 0, 14, 72},   {14, 0, 14, 73},
    {15, 2, 14, 0},    {15, 3, 14, 0},    {15, 0, 14, 100},  {15, 0, 14, 101},  {15, 0, 14, 102},
    {15, 0, 14, 103},  {16, 2, 14, 0},    {16, 3, 14, 0},    {16, 0, 14, 150},  {16, 0, 14, 151},
    {16, 0, 14, 152},  {16, 0, 14, 153},  {17, 2, 14, 0},    {17, 3, 14, 0},    {17, 0, 14, 200},
    {17, 0, 14, 201},  {17, 0, 14, 202},  {17, 0, 14, 203},  {18, 2, 14, 0},    {18, 3, 14, 0},
    {18, 0, 14, 250},  {18, 0, 14, 251},  {18, 0, 14, 252},  {18, 0, 14, 253},  {19, 2, 14, 0},
    {19, 3, 14, 0},    {19, 0, 14, 300},  {19, 0, 14, 301},  {19, 0, 14, 302},  {19, 0, 14, 303},
    {20, 2, 14, 0},    {20, 3, 14, 0},    {20, 0, 14, 350},  {20, 0, 14, 351},  {20, 0, 14, 352},
    {20, 0, 14, 353},  {21, 2, 14, 0},    {21, 3, 14, 0},    {21, 0, 14, 400},  {21, 0, 14, 401},
    {21, 0, 14, 402},  {21, 0, 14, 403},  {21, 0, 14, 404},  {22, 2, 14, 0},    {22, 3, 14, 0},
    {22, 0, 14, 450},  {22, 0, 14, 451},  {23, 2, 14, 0},    {23, 3, 14, 0},    {23, 0, 14, 500},
    {23, 0, 14, 501},  {23, 0, 14, 502},  {23, 0, 14, 503},  {23, 0, 14, 504},  {24, 2, 14, 0},
    {24, 3, 14, 0},    {24, 0, 14, 550},  {24, 0, 14, 551},  {24, 0, 14, 552},  {24, 0, 14, 553},
    {24, 0, 14, 554},  {24, 0, 14, 555},  {24, 0, 14, 556},  {24, 0, 14, 557},  {25, 2, 14, 0},
    {25, 3, 14, 0},    {25, 0, 14, 600},  {25, 0, 14, 601},  {25, 0, 14, 602},  {25, 0, 14, 603},
    {26, 2, 14, 0},    {26, 3, 14, 0},    {26, 0, 14, 650},  {26, 0, 14, 651},  {27, 2, 14, 0},
    {27, 3, 14, 0},    {27, 0, 14, 700},  {27, 0, 14, 701},  {27, 0, 14, 702},  {27, 0, 14, 703},
    {28, 2, 14, 0},    {28, 3, 14, 0},    {28, 0, 14, 750},  {28, 0, 14, 751},  {29, 2, 14, 0},
    {29, 3, 14, 0},    {29, 0, 14, 800},  {29, 0, 14, 801},  {29, 0, 14, 802},  {29, 0, 14, 803},
    {29, 0, 14, 804},  {29, 0, 14, 805},  {29, 0, 14, 806},  {29, 0, 14, 807},  {30, 2, 14, 0},
    {30, 3, 14, 0},    {30, 0, 14, 850},  {30, 0, 14, 851},  {30, 0, 14, 852},  {30, 0, 14, 853},
    {30, 0, 14, 854},  {30, 0, 14, 855},  {30, 0, 14, 856},  {30, 0, 14, 857},  {31, 2, 14, 0},
    {31, 3, 14, 0},    {31, 0, 14, 900},  {31, 0, 14, 901},  {31, 0, 14, 902},  {31, 0, 14, 903},
    {31, 0, 14, 904},  {31, 0, 14, 905},  {31, 0, 14, 906},  {31, 0, 14, 907},  {32, 2, 14, 0},
    {32, 3, 14, 0},    {32, 0, 14, 950},  {32, 0, 14, 951},  {32, 0, 14, 952},  {32, 0, 14, 953},
    {32, 0, 14, 954},  {32, 0, 14, 955},  {32, 0, 14, 956},  {32, 0, 14, 957},  {33, 2, 14, 0},
    {33, 3, 14, 0},    {33, 0, 14, 1001}, {33, 0, 14, 1002}, {33, 0, 14, 1003}, {33, 0, 14, 1004},
    {33, 0, 14, 1005}, {33, 0, 14, 1006}, {34, 2, 14, 0},    {34, 3, 14, 0},    {34, 0, 14, 1050},
    {34, 0, 14, 1051}, {34, 0, 14, 1052}, {34, 0, 14, 1053}, {35, 2, 14, 0},    {35, 3, 14, 0},
    {35, 0, 14, 1100}, {35, 0, 14, 1101}, {35, 0, 14, 1102}, {35, 0, 14, 1100}, {36, 2, 14, 0},
    {36, 3, 14, 0},    {36, 0, 14, 1250}, {36, 0, 14, 1251}, {36, 0, 14, 1252}, {36, 0, 14, 1253},
    {37, 2, 14, 0},    {37, 3, 14, 0},    {37, 0, 14, 1300}, {37, 0, 14, 1301}, {37, 0, 14, 1302},
    {37, 0, 14, 1303}, {37, 0, 14, 1304}, {37, 0, 14, 1305}, {37, 0, 14, 1306}, {37, 0, 14, 1307},
    {37, 0, 14, 1308}, {37, 0, 14, 1309}, {38, 2, 14, 0},    {38, 3, 14, 0},    {38, 0, 14, 1350},
    {38, 0, 14, 1351}, {38, 0, 14, 1352}, {38, 0, 14, 1353}, {39, 2, 14, 0},    {39, 3, 14, 0},
    {39, 0, 14, 1354}, {39, 0, 14, 1355}, {39, 0, 14, 1356}, {39, 0, 14, 1357}, {40, 2, 14, 0},
    {40, 3, 14, 0},    {40, 0, 14, 1401}, {40, 0, 14, 1402}, {40, 0, 14, 1403}, {40, 0, 14, 1404},
    {40, 0, 14, 1405}, {40, 0, 14, 1406}, {40, 0, 14, 1407}, {40, 0, 14, 1408}, {41, 2, 14, 0},
    {41, 3, 14, 0},    {41, 0, 14, 1450}, {41, 0, 14, 1451}, {41, 0, 14, 1452}, {41, 0, 14, 1453},
    {42, 2, 14, 0},    {42, 3, 14, 0},    {42, 0, 14, 1500}, {42, 0, 14, 1501}, {42, 0, 14, 1502},
    {42, 0, 14, 1503}, {42, 0, 14, 1504}, {42, 0, 14, 1505}, {42, 0, 14, 1506}, {42, 0, 14, 1507},
    {43, 2, 14, 0},    {43, 3, 14, 0},    {43, 0, 14, 1550}, {43, 0, 14, 1551}, {43, 0, 14, 1552},
    {43, 0, 14, 1553}, {44, 0, 14, 1595}, {44, 0, 14, 1597}, {44, 0, 14, 1600}, {44, 0, 14, 1603},
    {44, 0, 14, 1605}, {44, 0, 14, 1000},
}};

// Zero for every group at start and after ResetNextCursors, and indexed by group number only after
// CheckGroup.
std::array<int32_t, kGroupCount> g_nextCursors{};

void CheckGroup(int group) {
  // Guards the name and cursor lookups, which index arrays of kGroupCount elements.
  VL_ASSERT(group >= 0 && group < kGroupCount, "Wipe group not found");
}

// A depth-first search: it returns true as soon as a transition entry of the group, or of a group
// reached through its links, names a definition that suits the target; a link counts only when its
// group number lies inside the table.
bool HasUsableWipeBounded(int group, bool forBackground, int depth) {
  // Links between groups form no cycle; the depth bound keeps that an assumption we never rely on.
  if (depth > kGroupCount) return false;
  const int count = TWipeGroups::GetEntryCount(group);
  for (int i = 0; i < count; ++i) {
    const TWipeGroupEntry e = TWipeGroups::GetEntry(group, i);
    // Only transition entries and links are examined; the random and next choosers add nothing by
    // themselves.
    if (e.EntryKind == wgeTransition) {
      // A wipe id that is missing from the catalogue (FindId below 0) is passed over, not
      // reported.
      const int index = TWipeDefs::FindId(e.Value);
      if (index >= 0 && TWipeDefs::SuitsTarget(TWipeDefs::GetWipeDef(index), forBackground)) return true;
    } else if (e.EntryKind == wgeLink && e.SubGroupId < kGroupCount) {
      if (HasUsableWipeBounded(e.SubGroupId, forBackground, depth + 1)) return true;
    }
  }
  // A group with no entries, or with only choosers and links that lead to no usable wipe, answers
  // false.
  return false;
}

}  // namespace

int TWipeGroups::GetGroupCount() {
  return kGroupCount;
}

std::string TWipeGroups::GetGroupName(int group) {
  CheckGroup(group);
  return std::string(kGroupNames[static_cast<size_t>(group)]);
}

int TWipeGroups::GetNextCursor(int group) {
  CheckGroup(group);
  return g_nextCursors[static_cast<size_t>(group)];
}

// Any value is stored; no range against the group's entry count is kept.
void TWipeGroups::SetNextCursor(int group, int value) {
  CheckGroup(group);
  g_nextCursors[static_cast<size_t>(group)] = value;
}

void TWipeGroups::ResetNextCursors() {
  g_nextCursors.fill(0);
}

int TWipeGroups::FirstEntryIndex(int group) {
  // A linear scan for the group's first row; the table is not ordered by group number (group 13
  // comes before 12, and 12 before 1), so it cannot be searched by order.
  for (int i = 0; i < kEntryCount; ++i) {
    if (kEntries[static_cast<size_t>(i)].GroupId == group) return i;
  }
  // Returns kEntryCount when the group has no rows; GetEntry adds an index to it only after
  // IsValidEntry has seen a count above that index.
  return kEntryCount;
}

int TWipeGroups::GetEntryCount(int group) {
  // Group 0 is its two table rows plus one per catalogue definition, so its count follows
  // TWipeDefs, not the table.
  if (group == 0) return kAllGroupChoosers + TWipeDefs::GetCount();
  int count = 0;
  // Any other group number, even one outside 0..kGroupCount-1, is counted from the table and gives
  // 0 when it has no rows.
  for (const TWipeGroupEntry& e : kEntries) {
    if (e.GroupId == group) ++count;
  }
  return count;
}

bool TWipeGroups::IsValidEntry(int group, int index) {
  // The group is bounded before GetEntryCount, so an unknown group number fails here.
  return group >= 0 && group < kGroupCount && index >= 0 && index < GetEntryCount(group);
}

TWipeGroupEntry TWipeGroups::GetEntry(int group, int index) {
  VL_ASSERT(IsValidEntry(group, index), "Wipe group entry not found");
  // Example: group 0, index 5 is catalogue definition 3, returned as a transition entry carrying
  // that definition's id; indices 0 and 1 fall through to the table's first two rows.
  if (group == 0 && index >= kAllGroupChoosers) {
    const TWipeDef def = TWipeDefs::GetWipeDef(index - kAllGroupChoosers);
    return {0, wgeTransition, kNoSubGroup, def.Id};
  }
  // Correct only because a group's rows are contiguous: entry n is row FirstEntryIndex(group) + n.
  return kEntries[static_cast<size_t>(FirstEntryIndex(group) + index)];
}

bool TWipeGroups::HasUsableWipe(int group, bool forBackground) {
  CheckGroup(group);
  // Starts the bounded search at depth 0 once the group number has been checked.
  return HasUsableWipeBounded(group, forBackground, 0);
}
