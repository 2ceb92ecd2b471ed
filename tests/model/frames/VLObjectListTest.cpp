/*
 * Tests the list that owns a frame's objects: the order in which Clear and the list's destruction
 * free them, how ReplaceAt and Remove hand children and anchors on, and how objects are saved,
 * loaded back and repaired from damaged INI sections. Recorded objects log their names as they are
 * freed, so freeing order can be compared directly.
 */
#include "model/VLObjectList_Prj.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "TestFrame.h"
#include "pool/FastIniFile.h"

namespace vl::test {
namespace {

// An object that records when it is freed.
class Recorded : public TVLObject {
 public:
  // The base constructor is given true; the object tests show that false fails an assertion. The
  // log is held by reference and must outlive the object.
  Recorded(std::vector<std::string>& log, std::string name)
      : TVLObject(true, nullptr), log_(log), name_(std::move(name)) {}
  ~Recorded() override { log_.push_back(name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(VLObjectListTest, ClearFreesFromTheLastSoChildrenGoFirst) {
  std::vector<std::string> freed;
  {
    TVLObjectList list;
    auto root = std::make_unique<Recorded>(freed, "root");
    auto child = std::make_unique<Recorded>(freed, "child");
    child->SetParent(root.get());
    list.Add(std::move(root));
    list.Add(std::move(child));
    // The child was added after its parent, so freeing from the last object first frees it before
    // the root it belongs to.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
  }
  EXPECT_EQ(freed, (std::vector<std::string>{"child", "root"}));
}

// Clearing a list and freeing it go the same way: from the last object to the first, each control
// leaving its parent, with no object touched after it is freed (anchors to freed objects included).
TEST(VLObjectListTest, ClearingOrFreeingTheListFreesFromTheLastAndLeavesTheHostWithoutObjects) {
  // Both ways must end with the same reverse-index order and with the host holding no controls,
  // whether Clear runs inside the scope or the list's destructor at its end.
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "Clear" : "freed");
    std::vector<std::string> freed;
    vl::Control host;
    {
      TVLObjectList list;
      list.Add(std::make_unique<Recorded>(freed, "background"));
      TVLObject* background = list.Get(0);
      background->SetParent(&host);
      list.Add(std::make_unique<Recorded>(freed, "child"));
      list.Get(1)->SetParent(background);
      list.Add(std::make_unique<Recorded>(freed, "anchored"));
      list.Get(2)->SetParent(background);
      list.Get(2)->SetLeftAnchor(list.Get(1), true);
      // A child kept before its parent, as editing may leave it, anchored to that later parent.
      list.Add(std::make_unique<Recorded>(freed, "late parent"));
      list.Get(3)->SetParent(background);
      list.Get(1)->SetParent(list.Get(3));
      list.Get(1)->SetTopAnchor(list.Get(3), false);
      if (clear) {
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_TRUE(host.Children().empty());
      }
    }
    // Freed from index 3 down to 0 whatever the parents and anchors say, so the background, index
    // 0, goes last.
    EXPECT_EQ(freed, (std::vector<std::string>{"late parent", "anchored", "child", "background"}));
    EXPECT_TRUE(host.Children().empty());
  }
}

TEST(VLObjectListTest, ReplaceAtHandsTheChildrenOverInOrderAndRedirectsAnchors) {
  std::vector<std::string> freed;
  TVLObjectList list;
  auto* root = static_cast<TVLObject*>(nullptr);
  list.Add(std::make_unique<Recorded>(freed, "root"));
  root = list.Get(0);
  list.Add(std::make_unique<Recorded>(freed, "old"));
  TVLObject* old = list.Get(1);
  old->SetParent(root);
  list.Add(std::make_unique<Recorded>(freed, "a"));
  list.Add(std::make_unique<Recorded>(freed, "b"));
  TVLObject* a = list.Get(2);
  TVLObject* b = list.Get(3);
  a->SetParent(old);
  b->SetParent(old);
  b->SetLeftAnchor(old, false);
  auto replacement = TVLObject::CreateMediaObjectType(0, nullptr);
  TVLObject* fresh = replacement.get();
  // Replacing index 1 frees only the old object; its children a and b move to the new one in their
  // order, and b's anchor on the old object now names the new one.
  list.ReplaceAt(1, std::move(replacement));
  EXPECT_EQ(freed, std::vector<std::string>{"old"});
  EXPECT_EQ(list.Get(1), fresh);
  EXPECT_EQ(fresh->Children(), (std::vector<Control*>{a, b}));
  EXPECT_EQ(b->AnchorLeftObject, fresh);
  // PutAt into a slot already filled fails an assertion; swapping an object goes through
  // ReplaceAt.
  EXPECT_THROW(list.PutAt(1, TVLObject::CreateMediaObjectType(0, nullptr)), EAssertionFailed);
}

TEST(VLObjectListTest, RemoveKeepsChildrenInPlaceAndDropsAnchors) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 800, 600);
  TVLObject* box = frame.Add(0, root, 100, 50, 300, 300);
  TVLObject* inner = frame.Add(0, box, 10, 20, 30, 30);
  TVLObject* other = frame.Add(0, root, 0, 0, 10, 10);
  other->SetTopAnchor(box, true);
  // Removing box hangs inner on root at its frame position, 100 + 10 = 110 across and 50 + 20 = 70
  // down; other's top anchor to box is cleared and three objects remain.
  frame.objects.Remove(box);
  EXPECT_EQ(frame.objects.Count(), 3);
  EXPECT_EQ(inner->Parent(), root);
  EXPECT_EQ(inner->FrameLeft(), 110);
  EXPECT_EQ(inner->FrameTop(), 70);
  EXPECT_EQ(other->AnchorTopObject, nullptr);

  // An object that is not in the list is freed; the list stays as it was.
  frame.objects.Remove(TVLObject::CreateMediaObjectType(0, nullptr).release());
  EXPECT_EQ(frame.objects.Count(), 3);
}

TEST(VLObjectListTest, HasNodeLinksLooksAtMediaObjects) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 800, 600);
  auto* picture = frame.Add<TVLImageObject>(3, root, 0, 0, 10, 10);
  EXPECT_FALSE(frame.objects.HasNodeLinks());
  // A node reference index on the image object is what makes the list report node links.
  picture->SetNodeRefIdx(4);
  EXPECT_TRUE(frame.objects.HasNodeLinks());
}

std::string SaveAll(TVLObjectList& list) {
  TFastMemIniFile ini("");
  // Each object goes to section index i under node 2, the node number LoadFrameObjects reads from
  // below.
  for (int i = 0; i < list.Count(); ++i) list.Get(i)->SaveToIni(ini, 2, i);
  return ini.GetText();
}

TEST(VLObjectListTest, ReadsBackWhatItWroteLinksIncluded) {
  TestFrame frame;
  TVLObject* root = frame.Add(3, nullptr, 0, 0, 800, 600);
  auto* border = frame.Add<TVLBorderObject>(1, root, 10, 10, 400, 300);
  border->SetBorderSizes(5, 6, 7, 8);
  TVLObject* text = frame.Add(4, border, 0, 0, 200, 40);
  text->SetLeftAnchor(border, false);
  text->SetBottomAnchor(root, false);
  const std::string written = SaveAll(frame.objects);

  TFastMemIniFile ini("");
  ini.SetText(written);
  TestFrame copy;
  // Reads the three objects of node 2 into a fresh frame; the empty string means no problems,
  // parents and anchors come back as the same list indices, and writing the copy gives identical
  // text.
  EXPECT_EQ(LoadFrameObjects(ini, 2, 3, &copy, copy.objects), "");
  ASSERT_EQ(copy.objects.Count(), 3);
  EXPECT_EQ(copy.objects.Get(2)->Parent(), copy.objects.Get(1));
  EXPECT_EQ(copy.objects.Get(2)->AnchorLeftObject, copy.objects.Get(1));
  EXPECT_EQ(copy.objects.Get(2)->AnchorBottomObject, copy.objects.Get(0));
  EXPECT_EQ(SaveAll(copy.objects), written);
}

// Damaged files: each loads without hang or crash, keeps what can be used and says what was wrong.
TEST(VLObjectListTest, DamagedObjectSectionsLoadSafely) {
  struct Case {
    const char* file;
    int storedCount;
    int expectedCount;
  };
  // Stored counts may exceed what loads: five sections named but two usable, and a count of
  // 2000000000 in huge_values.ini still yields two objects.
  const Case cases[] = {
      {"self_parent.ini", 3, 3},      {"forward_parent.ini", 3, 3},       {"bad_anchors.ini", 3, 3},
      {"missing_sections.ini", 5, 2}, {"huge_values.ini", 2000000000, 2}, {"bad_types.ini", 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TFastMemIniFile ini("");
    ini.SetText(ReadFileBytes(DataDir() / "frames" / c.file));
    TestFrame frame;
    const std::string problems = LoadFrameObjects(ini, 0, c.storedCount, &frame, frame.objects);
    EXPECT_FALSE(problems.empty());
    ASSERT_EQ(frame.objects.Count(), c.expectedCount);
    // From index 1 on, each loaded object's parent lies earlier in the list, its anchors are null
    // or in the list, and its width is at most kMaxObjectSize; index 0 has no parent in the list.
    for (int i = 1; i < frame.objects.Count(); ++i) {
      TVLObject* o = frame.objects.Get(i);
      const int parent = frame.objects.IndexOf(dynamic_cast<TVLObject*>(o->Parent()));
      EXPECT_GE(parent, 0);
      EXPECT_LT(parent, i);
      for (TVLObject* a :
           {o->AnchorLeftObject, o->AnchorRightObject, o->AnchorTopObject, o->AnchorBottomObject})
        EXPECT_TRUE(a == nullptr || frame.objects.IndexOf(a) >= 0);
      EXPECT_LE(o->Width(), kMaxObjectSize);
    }
    // Laying out and preparing the repaired list must finish without crashing.
    LayoutFrameObjects(frame.objects, 800, 600);
    Bitmap32 picture(800, 600, 0xFF000000u);
    PrepareFrameObjects(frame.objects, &picture, 2);
  }
}

TEST(VLObjectListTest, ParentAfterItsChildGoesToTheBackground) {
  TFastMemIniFile ini("");
  ini.SetText(ReadFileBytes(DataDir() / "frames" / "forward_parent.ini"));
  TestFrame frame;
  const std::string problems = LoadFrameObjects(ini, 0, 3, &frame, frame.objects);
  // The problem text names the object; afterwards object 1 hangs on object 0 and object 2 on
  // object 1.
  EXPECT_NE(problems.find("object 2 has no valid parent"), std::string::npos) << problems;
  EXPECT_EQ(frame.objects.Get(1)->Parent(), frame.objects.Get(0));
  EXPECT_EQ(frame.objects.Get(2)->Parent(), frame.objects.Get(1));
}

}  // namespace
}  // namespace vl::test
