/*
 * Tests the base frame object: the type factory, its description, the INI keys it writes and
 * reads, the anchor setters and what they refuse, how LayoutFrameObjects places anchored sides
 * over several passes, the level steps, and the clamping of geometry read from files. Most tests
 * hang objects under an object 0 in a TestFrame and check bounds after layout.
 */
#include "model/VLObject_VL.h"

#include <gtest/gtest.h>

#include "TestFrame.h"
#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

namespace vl::test {
namespace {

TEST(VLObjectTest, FactoryMakesTheFourStoredTypes) {
  struct Case {
    int type;
    const char* typeName;
  };
  // Types 0, 1, 3 and 4 are made, each 100 by 70 and owned by the frame; 2, 5 and -1 raise
  // EProgError.
  const Case cases[] = {{0, "simple object"}, {1, "Border"}, {3, "Image"}, {4, "Text"}};
  TestFrame frame;
  for (const Case& c : cases) {
    auto o = TVLObject::CreateMediaObjectType(c.type, &frame);
    EXPECT_EQ(o->ObjectType(), c.type);
    EXPECT_EQ(o->TypeName(), c.typeName);
    EXPECT_EQ(o->OwnerNode, &frame);
    EXPECT_EQ(o->Width(), 100);
    EXPECT_EQ(o->Height(), 70);
  }
  for (int type : {2, 5, -1})
    EXPECT_THROW(TVLObject::CreateMediaObjectType(type, &frame), EProgError) << type;
  EXPECT_THROW(TVLObject(false, nullptr), EAssertionFailed);
}

TEST(VLObjectTest, DescriptionNamesTypeAndBounds) {
  auto o = TVLObject::CreateMediaObjectType(0, nullptr);
  EXPECT_EQ(o->GetDescription(), "simple object:  at 0,0 size 100,70");
}

TEST(VLObjectTest, WritesTypeAndSizeAlwaysAndTheRightAnchorUnderItsOwnKey) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 800, 600);
  TVLObject* a = frame.Add(0, root, 0, 0, 100, 70);
  TVLObject* b = frame.Add(0, root, 10, 20, 30, 40);
  b->SetRightAnchor(a, true);
  TFastMemIniFile ini("");
  for (int i = 0; i < 3; ++i) frame.objects.Get(i)->SaveToIni(ini, 0, i);
  EXPECT_EQ(ini.ReadString("Nodes0 Object1", "Type", "?"), "0");
  EXPECT_EQ(ini.ReadString("Nodes0 Object1", "Width", "?"), "100");
  EXPECT_EQ(ini.ReadString("Nodes0 Object1", "Height", "?"), "70");
  // Object 1 sits at 0,0, so Left is left out while Type, Width and Height are written; object 0,
  // the top, has no ParentIdx.
  EXPECT_FALSE(ini.ValueExists("Nodes0 Object1", "Left"));
  EXPECT_EQ(ini.ReadString("Nodes0 Object1", "ParentIdx", "?"), "0");
  EXPECT_FALSE(ini.ValueExists("Nodes0 Object0", "ParentIdx"));
  // The right anchor is stored under the key spelt AnchorRigthObjectIdx as it stands, and the
  // spelling AnchorRightObjectIdx must not appear.
  EXPECT_EQ(ini.ReadString("Nodes0 Object2", "AnchorRigthObjectIdx", "?"), "1");
  EXPECT_EQ(ini.ReadString("Nodes0 Object2", "AnchorRightToLeftSide", "?"), "1");
  EXPECT_FALSE(ini.ValueExists("Nodes0 Object2", "AnchorRightObjectIdx"));
}

TEST(VLObjectTest, ReadObjectTypeNeedsTheKey) {
  TFastMemIniFile ini("");
  // Three sections: a valid type, no Type key, which throws with the section named, and type -1,
  // which fails an assertion.
  ini.SetText("[Nodes0 Object0]\nType=4\n[Nodes0 Object1]\nLeft=3\n[Nodes0 Object2]\nType=-1\n");
  EXPECT_EQ(TVLObject::ReadObjectType(ini, 0, 0), 4);
  try {
    TVLObject::ReadObjectType(ini, 0, 1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "No type found in section Nodes0 Object1");
  }
  EXPECT_THROW(TVLObject::ReadObjectType(ini, 0, 2), EAssertionFailed);
}

TEST(VLObjectTest, AnchorSettersRefuseCyclesAndTheParentsOppositeSide) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 800, 600);
  TVLObject* a = frame.Add(0, root, 0, 0, 10, 10);
  TVLObject* b = frame.Add(0, root, 0, 0, 10, 10);
  TVLObject* c = frame.Add(0, root, 0, 0, 10, 10);
  b->SetTopAnchor(a, false);  // b depends on a
  EXPECT_THROW(a->SetLeftAnchor(b, false), EAssertionFailed);
  c->SetBottomAnchor(b, true);  // c -> b -> a
  // Anchoring a to c would close the chain c, b, a into a cycle, so it is refused and a keeps no
  // right anchor.
  EXPECT_THROW(a->SetRightAnchor(c, false), EAssertionFailed);
  EXPECT_EQ(a->AnchorRightObject, nullptr);
  EXPECT_THROW(a->SetLeftAnchor(a, false), EAssertionFailed);
  // The flag picks the anchor's opposite side: a's left to root's right side is refused, while a's
  // left to root's left side is allowed.
  EXPECT_THROW(a->SetLeftAnchor(root, true), EAssertionFailed);
  EXPECT_NO_THROW(a->SetLeftAnchor(root, false));
  EXPECT_TRUE(a->IsAnchorOf(c));
  EXPECT_FALSE(c->IsAnchorOf(a));
}

// Layout cases: the objects below object 0 (800 x 600) and what they become.
TEST(VLObjectTest, LayoutPlacesAnchoredSides) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 1, 1);
  auto* border = frame.Add<TVLBorderObject>(1, root, 100, 100, 400, 300);
  border->SetBorderSizes(30, 20, 10, 40);
  TVLObject* inBorder = frame.Add(0, border, 5, 5, 50, 50);
  inBorder->SetLeftAnchor(border, false);
  inBorder->SetTopAnchor(border, false);
  inBorder->SetRightAnchor(border, false);
  inBorder->SetBottomAnchor(border, false);
  TVLObject* movedRight = frame.Add(0, root, 0, 0, 50, 50);  // only a right anchor: moves
  movedRight->SetRightAnchor(root, false);
  LayoutFrameObjects(frame.objects, 800, 600);
  EXPECT_EQ(root->BoundsRect(), (Rect{0, 0, 800, 600}));
  // Border sizes run left, right, top, bottom: the four-side anchor fills 30 to 400 - 20 = 380
  // across and 10 to 300 - 40 = 260 down, in the border's coordinates. Object 0 takes the 800 by
  // 600 frame, and a right anchor alone moves a 50-wide object to 750.
  EXPECT_EQ(inBorder->BoundsRect(), (Rect{30, 10, 380, 260}));
  EXPECT_EQ(movedRight->BoundsRect(), (Rect{750, 0, 800, 50}));
}

TEST(VLObjectTest, ChainAgainstListOrderIsPlacedInALaterPass) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 1, 1);
  TVLObject* one = frame.Add(0, root, 100, 0, 10, 10);
  // Added before two, three cannot be placed in the first pass; a later pass places it once two is
  // done.
  TVLObject* three = frame.Add(0, root, 0, 0, 10, 10);
  TVLObject* two = frame.Add(0, root, 0, 0, 10, 10);
  two->SetLeftAnchor(one, true);    // two.left = one.right = 110
  three->SetLeftAnchor(two, true);  // three.left = two.right = 120
  LayoutFrameObjects(frame.objects, 800, 600);
  EXPECT_EQ(two->Left(), 110);
  EXPECT_EQ(three->Left(), 120);
}

TEST(VLObjectTest, SidesInACycleKeepTheirPlaceAndLayoutEnds) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 1, 1);
  TVLObject* a = frame.Add(0, root, 10, 20, 30, 40);
  TVLObject* b = frame.Add(0, root, 50, 60, 70, 80);
  // As read from a file: the setters would refuse this.
  a->AnchorLeftObject = b;
  b->AnchorLeftObject = a;
  LayoutFrameObjects(frame.objects, 800, 600);
  EXPECT_EQ(a->BoundsRect(), (Rect{10, 20, 40, 60}));
  EXPECT_EQ(b->BoundsRect(), (Rect{50, 60, 120, 140}));
  EXPECT_FALSE(a->LeftResolved);
}

TEST(VLObjectTest, RightSideDoesNotWaitForTheLeftSide) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 1, 1);
  TVLObject* o = frame.Add(0, root, 100, 0, 50, 10);
  TVLObject* later = frame.Add(0, root, 300, 0, 10, 10);
  o->SetLeftAnchor(later, false);  // waits for the later object in pass 1
  o->SetRightAnchor(root, false);  // resolves in pass 1 from the old left 100: width 700
  LayoutFrameObjects(frame.objects, 800, 600);
  // The left then takes later's left of 300, while the width of 700 set in pass 1 stays.
  EXPECT_EQ(o->Left(), 300);
  EXPECT_EQ(o->Width(), 700);
}

TEST(VLObjectTest, LevelsMoveThroughLoadRenderAndFree) {
  auto o = TVLObject::CreateMediaObjectType(0, nullptr);
  // At level 0 FreeRendered fails, at level 2 FreeSource fails, and on this object without an
  // owner node SetModified(true) fails while clearing the flag is allowed.
  EXPECT_THROW(o->FreeRendered(), EAssertionFailed);
  o->SetLevel(1, nullptr);
  EXPECT_EQ(o->Level, 1);
  o->SetLevel(2, nullptr);
  EXPECT_EQ(o->Level, 2);
  EXPECT_THROW(o->FreeSource(), EAssertionFailed);
  o->SetLevel(0, nullptr);
  EXPECT_EQ(o->Level, 0);
  EXPECT_THROW(o->SetModified(true), EAssertionFailed);
  o->SetModified(false);
  EXPECT_FALSE(o->IsModified());
}

TEST(VLObjectTest, GeometryFromFilesIsClampedButKeptAsRead) {
  TFastMemIniFile ini("");
  // Left -99999999 becomes -kMaxObjectCoord, width 2147483647 becomes kMaxObjectSize, height -5
  // becomes 0 and a missing Top is 0, while the Width property keeps the value as read.
  ini.SetText("[Nodes0 Object0]\nType=0\nLeft=-99999999\nWidth=2147483647\nHeight=-5\n");
  auto o = TVLObject::CreateMediaObjectType(0, nullptr);
  o->LoadFromIni(ini, 0, 0);
  EXPECT_EQ(o->Left(), -kMaxObjectCoord);
  EXPECT_EQ(o->Top(), 0);
  EXPECT_EQ(o->Width(), kMaxObjectSize);
  EXPECT_EQ(o->Height(), 0);
  EXPECT_EQ(o->Props.ValueByName("Width")->GetInt(), 2147483647);
}

}  // namespace
}  // namespace vl::test
