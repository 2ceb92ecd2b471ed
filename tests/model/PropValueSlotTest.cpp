// Named values through a remembered slot find the same value as a name search in every list: lists of a
// derived class (same slot), lists of another family (another slot), and names in another letter case.
#include <gtest/gtest.h>

#include "model/PropValueList.h"
#include "pool/Exceptions.h"

namespace {

TEST(PropValueSlotTest, RememberedSlotsFindTheNamedValueInEveryList) {
  TPropDescrList base;
  base.AddInt("SlotTestLeft", false);
  base.AddInt("SlotTestWidth", false);
  TPropDescrList derived(&base);  // copies base in order, then adds its own
  derived.AddBool("SlotTestSolid", false);
  TPropDescrList other;  // another family: the same name at another slot
  other.AddString("SlotTestTitle", false);
  other.AddInt("SlotTestWidth", false);
  other.AddInt("SlotTestLeft", false);

  TPropValueList lists[3];
  TPropDescrList* descriptors[3] = {&base, &derived, &other};
  for (int i = 0; i < 3; ++i) lists[i].Descriptors = descriptors[i];
  for (TPropValueList& list : lists) {
    EXPECT_EQ(list.Value<"SlotTestLeft">(), list.ValueByName("SlotTestLeft"));
    EXPECT_EQ(list.Value<"SlotTestWidth">(), list.ValueByName("SlotTestWidth"));
    EXPECT_EQ(list.Value<"slottestwidth">(), list.ValueByName("SlotTestWidth"));  // any letter case
  }
  lists[2].Value<"SlotTestLeft">()->SetInt(7);
  EXPECT_EQ(lists[2].ValueByIndex(2)->GetInt(), 7);
  EXPECT_EQ(lists[1].Value<"SlotTestSolid">(), lists[1].ValueByIndex(2));
  EXPECT_THROW(lists[0].Value<"SlotTestSolid">(), EAssertionFailed);  // not a property of that list
}

}  // namespace
