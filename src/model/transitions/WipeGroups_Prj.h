#pragma once
// The named groups of transitions that the user chooses from. A group holds membership entries:
// transitions by id, links to other groups, and the two choosers "at random" and "the next one".
// Group 0 ("All Transitions") is virtual: after its two choosers it lists every definition.

#include <cstdint>
#include <string>
#include <string_view>

// Kinds of TWipeGroupEntry::EntryKind.
enum TWipeEntryKind : uint8_t {
  wgeTransition = 0,  // Value is a definition id
  wgeLink = 1,        // SubGroupId is the linked group, Value the index within it
  wgeRandom = 2,      // choose at random within this group
  wgeNext = 3,        // choose the next entry of this group
};

struct TWipeGroupDef {
  uint8_t GroupId;
  std::string_view Name;
  int32_t NextCursor;
};

struct TWipeGroupEntry {
  uint8_t GroupId;
  uint8_t EntryKind;  // TWipeEntryKind
  uint8_t SubGroupId;
  int32_t Value;
};

class TWipeGroups {
 public:
  TWipeGroups() = delete;

  static int GetGroupCount();
  // Group accessors assert 0 <= group < GetGroupCount().
  static std::string GetGroupName(int group);
  static int GetNextCursor(int group);
  static void SetNextCursor(int group, int value);

  // The index of the group's first membership entry; the table size when the group has none.
  static int FirstEntryIndex(int group);
  static int GetEntryCount(int group);
  // The entry at the index within the group; asserts 0 <= index < GetEntryCount(group).
  static TWipeGroupEntry GetEntry(int group, int index);
  // True when (group, index) names an entry; values read from files are checked with this.
  static bool IsValidEntry(int group, int index);

  // True when some entry of the group is a transition that suits the target, or links to a group
  // for which this holds.
  static bool HasUsableWipe(int group, bool forBackground);

  // Puts every group's next-cursor back to 0, as at program start.
  static void ResetNextCursors();
};
