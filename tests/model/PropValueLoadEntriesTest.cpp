// A node section is read entry by entry: whatever the order of its lines, unknown keys and repeated
// keys, each property present is read once, from the first line of its key, in any letter case.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "model/PropValueList.h"
#include "pool/FastIniFile.h"

namespace {

TEST(PropValueLoadEntriesTest, SectionLinesInAnyOrderReadAsTheirKeys) {
  TPropDescrList descr;
  descr.AddInt("Count", false);
  descr.AddString("Title", false, "Caption");  // stored under a key of its own
  descr.AddBool("Shown", false);
  descr.AddInt("Unread", false);
  TPropValueList values;
  values.Descriptors = &descr;
  TFastMemIniFile ini("");
  ini.SetText("[Nodes2]\r\nstray=1\r\nSHOWN=1\r\nCaption=Two\r\ncount=5\r\nCount=6\r\nTitle=no\r\n");
  values.LoadFromIni(ini, 2, -1);
  EXPECT_EQ(values.ValueByName("Count")->GetInt(), 5);
  EXPECT_EQ(values.ValueByName("Title")->GetString(), "Two");
  EXPECT_TRUE(values.ValueByName("Shown")->GetBool());
  EXPECT_EQ(values.ExistingValue(3), nullptr);  // no line: no value made
  EXPECT_FALSE(values.Loading);
}

// Sections of one class read one after another find their keys alike; a key read before in another
// list of descriptors, or in the same list before it grew, finds what that list holds now, even when the
// list lies where another one lay before.
TEST(PropValueLoadEntriesTest, KeysFoundAgainFollowTheDescriptorsAsTheyAreNow) {
  TFastMemIniFile ini("");
  ini.SetText("[Nodes1]\r\nLeft=3\r\nWidth=4\r\n\r\n[Nodes2]\r\nLeft=5\r\nWidth=6\r\n");
  std::optional<TPropDescrList> descr(std::in_place);
  descr->AddInt("Left", false);
  const auto load = [&](int node) {
    auto values = std::make_unique<TPropValueList>();
    values->Descriptors = &*descr;
    values->LoadFromIni(ini, node, -1);
    return values;
  };
  auto first = load(1);
  EXPECT_EQ(first->ValueByName("Left")->GetInt(), 3);
  EXPECT_EQ(first->GetCount(), 1);  // Width has no descriptor yet

  descr->AddInt("Width", false);
  auto grown = load(2);
  EXPECT_EQ(grown->ValueByName("Left")->GetInt(), 5);
  EXPECT_EQ(grown->ValueByName("Width")->GetInt(), 6);

  // Another list in the same place, with the keys in other slots.
  first.reset();
  grown.reset();
  const TPropDescrList* place = &*descr;
  descr.reset();
  descr.emplace();
  ASSERT_EQ(&*descr, place);
  descr->AddInt("Width", false);
  descr->AddBool("Solid", false);
  descr->AddInt("Left", false);
  auto other = load(1);
  EXPECT_EQ(other->ValueByIndex(0)->GetInt(), 4);
  EXPECT_EQ(other->ValueByIndex(2)->GetInt(), 3);
  EXPECT_EQ(other->ExistingValue(1), nullptr);
}

}  // namespace
