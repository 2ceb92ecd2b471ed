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

// Values keep their addresses while their slots hold them: when the descriptor list grows after the
// list has made room for its values, and when unset values are freed and made again.
TEST(PropValueSlotTest, ValuesKeepTheirPlacesWhenTheDescriptorsGrow) {
  TPropDescrList descriptors;
  descriptors.AddInt("PlaceTestLeft", false);
  descriptors.AddString("PlaceTestTitle", false);
  TPropValueList list;
  list.Descriptors = &descriptors;
  TPropValue* left = list.ValueByIndex(0);
  left->SetInt(4);
  list.ValueByIndex(1)->SetString("one");
  descriptors.AddFloat("PlaceTestScale", false);
  descriptors.AddBool("PlaceTestSolid", false);
  list.ValueByIndex(3)->SetBool(true);
  EXPECT_EQ(list.ValueByIndex(0), left);
  EXPECT_EQ(list.ExistingValue(2), nullptr);
  list.ValueByIndex(2);  // made without an own value
  list.ClearUnsetValues();
  EXPECT_EQ(list.ExistingValue(2), nullptr);

  const TPropValueList copy(list);
  ASSERT_EQ(copy.GetCount(), 4);
  EXPECT_EQ(copy.ExistingValue(0)->GetInt(), 4);
  EXPECT_EQ(copy.ExistingValue(1)->GetString(), "one");
  EXPECT_EQ(copy.ExistingValue(2), nullptr);
  EXPECT_TRUE(copy.ExistingValue(3)->GetBool());
  EXPECT_EQ(copy.ExistingValue(3)->Owner, &copy);
  EXPECT_EQ(list.ValueByIndex(2)->GetFloat(), 0.0);
}

}  // namespace
