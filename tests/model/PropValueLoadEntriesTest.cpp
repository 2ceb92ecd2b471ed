// A node section is read entry by entry: whatever the order of its lines, unknown keys and repeated
// keys, each property present is read once, from the first line of its key, in any letter case.
#include <gtest/gtest.h>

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

}  // namespace
