/*
 * Tests the property system. TPropDescrList holds named, typed descriptors, and TPropValueList
 * holds one slot per descriptor index, each filled on first access. Switched members such as the
 * frame sizes hang on a switch (InheritFrameSize): while it is on they read through ParentList,
 * and while it is off they keep own values. LoadFromIni and SaveToIni map values to NodesN, NodesN
 * ObjectM or a descriptor's own section. An installed vl::ModelHost receives change notices and
 * can ask for every property to be saved. The fixture links a node list to a project list whose
 * values live in Settings.
 */
#include "model/PropValueList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/ModelHost.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace {

// Passes only when fn throws EAssertionFailed with text in its message. Any other exception type
// escapes, and gtest records it as a failure.
void ExpectAssert(const std::function<void()>& fn, const std::string& text) {
  try {
    fn();
    ADD_FAILURE() << "no assertion failure, expected one mentioning: " << text;
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(text), std::string::npos) << e.Message();
  }
}

// Counts the project-changed notices and answers SaveAllProps; installed for its lifetime.
class RecordingHost : public vl::ModelHost {
 public:
  // Keeps the host it replaced and puts it back on destruction, so hosts nest and must end in
  // reverse order of creation.
  explicit RecordingHost(bool saveAllProps = false) : saveAllProps_(saveAllProps) {
    previous_ = vl::InstallModelHost(this);
  }
  ~RecordingHost() override { vl::InstallModelHost(previous_); }
  void ProjectChanged(const TPrjData*) override { ++notices; }
  bool SaveAllProps() const override { return saveAllProps_; }

  // Number of ProjectChanged calls received while installed.
  int notices = 0;

 private:
  bool saveAllProps_;
  vl::ModelHost* previous_ = nullptr;
};

// Returns the section's key=value lines in file order, for exact ordered comparison.
std::vector<std::string> SectionLines(const TFastMemIniFile& ini, const std::string& section) {
  std::vector<std::string> lines;
  ini.ReadSectionValues(section, lines);
  return lines;
}

// Project settings (one project-level section) and node values that inherit the frame size from them.
class PropValueListTest : public ::testing::Test {
 protected:
  // Every project value is given the Settings section. The node's frame sizes are members of the
  // InheritFrameSize switch, stored under the keys Width and Height. Descriptor indices follow
  // insertion order: InheritFrameSize 0, FrameWidth 1, FrameHeight 2, Title 3, Visible 4, Back 5,
  // Scale 6, Count 7, Stamp 8, Hidden 9.
  PropValueListTest() {
    prjDescr.AddInt("FrameWidth", false)->SetDefaultInt(800);
    prjDescr.AddInt("FrameHeight", false)->SetDefaultInt(600);
    prjDescr.AddString("Title", false);
    for (int i = 0; i < prjDescr.GetCount(); ++i) prjDescr.ByIndex(i)->Section = "Settings";
    prj.Descriptors = &prjDescr;

    TPropDescr* inherit = nodeDescr.AddSwitch("InheritFrameSize", true);
    nodeDescr.AddInt("FrameWidth", true, "Width", inherit);
    nodeDescr.AddInt("FrameHeight", true, "Height", inherit);
    nodeDescr.AddString("Title", false);
    nodeDescr.AddBool("Visible", false);
    nodeDescr.AddColor("Back", false);
    nodeDescr.AddFloat("Scale", false);
    nodeDescr.AddInt("Count", false);
    nodeDescr.AddInt("Stamp", false)->AlwaysWrite = true;
    nodeDescr.AddInt("Hidden", false)->NotStored = true;
    node.Descriptors = &nodeDescr;
    node.ParentList = &prj;
  }

  TPropValue* N(const std::string& name) { return node.ValueByName(name); }

  TPropDescrList prjDescr;
  TPropDescrList nodeDescr;
  TPropValueList prj;
  TPropValueList node;
};

// IndexOf and ValueByName ignore case, but ByName asserts unless the case matches exactly.
// ValueByName with true as its second argument returns null instead of asserting.
TEST_F(PropValueListTest, NamesAreFoundWithoutRegardToCaseButByNameWantsTheExactOne) {
  EXPECT_EQ(nodeDescr.IndexOf("framewidth"), 1);
  EXPECT_EQ(nodeDescr.IndexOf("Nothing"), -1);
  EXPECT_EQ(node.ValueByName("framewidth"), N("FrameWidth"));
  EXPECT_EQ(nodeDescr.ByName("FrameWidth"), nodeDescr.ByIndex(1));
  ExpectAssert([&] { nodeDescr.ByName("framewidth"); }, "framewidth");
  ExpectAssert([&] { nodeDescr.ByName("Nothing"); }, "PropDescr \"Nothing\" not found");
  ExpectAssert([&] { node.ValueByName("Nothing"); }, "Property \"Nothing\" not found");
  EXPECT_EQ(node.ValueByName("Nothing", true), nullptr);
  ExpectAssert([&] { nodeDescr.ByIndex(nodeDescr.GetCount()); }, "out of range");
}

// A name that differs only in case is a duplicate. A switch argument that is not a switch (Count),
// or that belongs to another list, is refused as well.
TEST_F(PropValueListTest, DescriptorListsRefuseDuplicatesAndForeignSwitches) {
  ExpectAssert([&] { nodeDescr.AddInt("FRAMEWIDTH", false); }, "FRAMEWIDTH");
  ExpectAssert([&] { nodeDescr.AddInt("Depth", true, "", nodeDescr.ByName("Count")); }, "Depth");
  TPropDescrList other;
  TPropDescr* foreign = other.AddSwitch("InheritFrameSize", true);
  ExpectAssert([&] { nodeDescr.AddInt("Depth", true, "", foreign); }, "Depth");
}

// A list built from another copies each descriptor into a new object, keeping key, flags and
// defaults. It re-points Switch to its own InheritFrameSize and still accepts further descriptors.
TEST_F(PropValueListTest, DerivedDescriptorListCopiesFieldsAndRefersToItsOwnSwitches) {
  nodeDescr.ByName("Title")->NoCopy = true;
  nodeDescr.ByName("Title")->SetDefaultString("Untitled");
  TPropDescrList derived(&nodeDescr);
  derived.AddInt("Extra", false);

  ASSERT_EQ(derived.GetCount(), nodeDescr.GetCount() + 1);
  for (int i = 0; i < nodeDescr.GetCount(); ++i) {
    EXPECT_EQ(derived.ByIndex(i)->Name, nodeDescr.ByIndex(i)->Name);
    EXPECT_NE(derived.ByIndex(i), nodeDescr.ByIndex(i));
  }
  const TPropDescr* width = derived.ByName("FrameWidth");
  EXPECT_EQ(width->Key, "Width");
  EXPECT_TRUE(width->NeedsExplicit);
  EXPECT_EQ(width->Switch, derived.ByName("InheritFrameSize"));
  EXPECT_TRUE(derived.ByName("Title")->NoCopy);
  EXPECT_EQ(derived.ByName("Title")->GetDefaultString(), "Untitled");
  EXPECT_TRUE(derived.ByName("Hidden")->NotStored);
  EXPECT_TRUE(derived.ByName("Stamp")->AlwaysWrite);
  EXPECT_TRUE(derived.ByName("InheritFrameSize")->GetDefaultBool());
}

// Slots grow only up to the one asked for: reaching Count at index 7 makes 8 slots, and the
// earlier ones stay empty.
TEST_F(PropValueListTest, ValuesAreCreatedLazilyAndKnowTheirDescriptor) {
  EXPECT_EQ(node.GetCount(), 0);
  TPropValue* count = N("Count");
  EXPECT_EQ(node.GetCount(), nodeDescr.IndexOf("Count") + 1);
  EXPECT_EQ(node.ExistingValue(0), nullptr);
  EXPECT_EQ(node.IndexOfValue(count), nodeDescr.IndexOf("Count"));
  EXPECT_EQ(node.DescrOfValue(count), nodeDescr.ByName("Count"));
  EXPECT_EQ(count->GetDescr(), nodeDescr.ByName("Count"));
  EXPECT_EQ(count->GetName(), "Count");
  EXPECT_EQ(count->GetType(), TPropDescr::TypeInt);
  EXPECT_EQ(count->Owner, &node);
  EXPECT_EQ(N("count"), count);

  TPropValueList noDescriptors;
  // Both a list without descriptors and an index one past the last assert.
  ExpectAssert([&] { noDescriptors.ValueByName("Count"); }, "descriptors");
  ExpectAssert([&] { node.ValueByIndex(nodeDescr.GetCount()); }, "out of range");
}

// The copy has the same slot count and the same empty slots. It gets new value objects that it
// owns, its own value 5, modified set, NotifyChanges and Loading cleared, and the same parent.
TEST_F(PropValueListTest, CopiedListHoldsItsOwnValues) {
  N("Count")->SetInt(5);
  node.NotifyChanges = true;
  TPropValueList copy(node);
  EXPECT_EQ(copy.GetCount(), node.GetCount());
  EXPECT_EQ(copy.ExistingValue(0), nullptr);
  EXPECT_TRUE(copy.IsModified());
  EXPECT_FALSE(copy.NotifyChanges);
  EXPECT_FALSE(copy.Loading);
  EXPECT_EQ(copy.ParentList, &prj);
  EXPECT_EQ(copy.ValueByName("Count")->Owner, &copy);
  EXPECT_EQ(copy.ValueByName("Count")->GetInt(), 5);
  copy.ValueByName("Count")->SetInt(6);
  EXPECT_EQ(N("Count")->GetInt(), 5);
}

// The project reads its Settings section, where the doubled quotes read as My show, and absent
// keys stay without a value. A node reads Nodes3 and an object list reads Nodes3 Object1. Values
// the file does not mention keep what was set before loading.
TEST_F(PropValueListTest, LoadFromIniReadsNodeAndProjectSectionsAndKeepsWhatIsAbsent) {
  TFastMemIniFile ini("");
  ini.SetText(
      "[Settings]\r\nFrameWidth=1024\r\nTitle=\"\"My show\"\"\r\n"
      "[Nodes3]\r\nTitle=\"Intro\"\r\n"
      "[Nodes3 Object1]\r\nTitle=\"Caption\"\r\nScale=0.75\r\n");
  prj.LoadFromIni(ini, -1, -1);
  EXPECT_EQ(prj.ValueByName("FrameWidth")->GetInt(), 1024);
  EXPECT_EQ(prj.ValueByName("Title")->GetString(), "My show");
  EXPECT_FALSE(prj.ValueByName("FrameHeight")->HasValue);
  EXPECT_TRUE(prj.IsModified());

  N("Count")->SetInt(12);  // set by the owner's constructor
  node.LoadFromIni(ini, 3, -1);
  EXPECT_EQ(N("Title")->GetString(), "Intro");
  EXPECT_EQ(N("Count")->GetInt(), 12);
  EXPECT_FALSE(node.Loading);

  TPropValueList object(node);
  object.LoadFromIni(ini, 3, 1);
  EXPECT_EQ(object.ValueByName("Title")->GetString(), "Caption");
  EXPECT_EQ(object.ValueByName("Scale")->GetFloat(), 0.75);
}

// Whichever order the switch and Width appear in, the stored switch state 1 holds. Width gets a
// value but reads the inherited 800, and Height stays without one.
TEST_F(PropValueListTest, LoadingKeepsTheStoredSwitchStateInAnyKeyOrder) {
  for (const char* text : {"[Nodes0]\r\nInheritFrameSize=1\r\nWidth=640\r\n",
                           "[Nodes0]\r\nWidth=640\r\nInheritFrameSize=1\r\n"}) {
    TPropValueList list(node);
    TFastMemIniFile ini("");
    ini.SetText(text);
    list.LoadFromIni(ini, 0, -1);
    EXPECT_TRUE(list.ValueByName("InheritFrameSize")->GetSwitchState()) << text;
    EXPECT_TRUE(list.ValueByName("FrameWidth")->HasValue);
    EXPECT_EQ(list.ValueByName("FrameWidth")->GetInt(), 800);
    EXPECT_FALSE(list.ValueByName("FrameHeight")->HasValue);
  }
}

// The load throws because a node descriptor names a project-level section, and Loading is false
// afterwards, so the flag is reset on the failing path too.
TEST_F(PropValueListTest, LoadingFlagIsClearedWhenReadingFails) {
  nodeDescr.ByName("Back")->Section = "Settings";  // a node cannot address a project-level value
  TFastMemIniFile ini("");
  EXPECT_THROW(node.LoadFromIni(ini, 1, -1), EAssertionFailed);
  EXPECT_FALSE(node.Loading);
}

// Lines follow descriptor order, not the order of setting. A line break inside a string is written
// as a comma within the quotes. A value equal to its default, a NotStored value and a value
// without an own value are skipped, and afterwards every slot exists.
TEST_F(PropValueListTest, SaveToIniWritesOwnValuesInDescriptorOrder) {
  N("Count")->SetInt(3);
  N("Title")->SetString("Two\r\nlines");
  N("Back")->SetColor(0);  // equals its default: not written
  N("Hidden")->SetInt(9);  // never stored
  N("Visible");            // no own value
  N("Scale")->SetFloat(-0.5);
  TFastMemIniFile ini("");
  node.SaveToIni(ini, 4, -1);
  EXPECT_EQ(SectionLines(ini, "Nodes4"),
            (std::vector<std::string>{"Title=\"Two,lines\"", "Scale=-0.5", "Count=3"}));
  EXPECT_EQ(node.GetCount(), nodeDescr.GetCount());
  for (int i = 0; i < node.GetCount(); ++i) EXPECT_NE(node.ExistingValue(i), nullptr);
}

// An own width turns the switch off and freezes the height at the project's 480, so all three keys
// are written. SetInherited returns the switch to its default, and then nothing at all is written.
TEST_F(PropValueListTest, SaveToIniWritesSwitchedMembersOnlyWhileTheirSwitchIsOff) {
  prj.ValueByName("FrameHeight")->SetInt(480);
  N("FrameWidth")->SetInt(640);  // switch off, height frozen at 480
  TFastMemIniFile ini("");
  node.SaveToIni(ini, 0, -1);
  EXPECT_EQ(SectionLines(ini, "Nodes0"),
            (std::vector<std::string>{"InheritFrameSize=0", "Width=640", "Height=480"}));

  N("FrameWidth")->SetInherited();
  TFastMemIniFile again("");
  node.SaveToIni(again, 0, -1);
  EXPECT_EQ(SectionLines(again, "Nodes0"), std::vector<std::string>{});  // switch back at its default
}

// SwitchOff leaves 3 slots. A plain save grows them up to Stamp, 9 slots. With a host asking for
// all properties every slot is made, 10 in all, yet the written keys and text are identical.
TEST_F(PropValueListTest, SaveAllPropsChangesSlotsButNotKeys) {
  N("InheritFrameSize")->SwitchOff();  // freezes both members: slots 0 to 2 hold own values
  TPropValueList copy(node);
  EXPECT_EQ(node.GetCount(), 3);

  TFastMemIniFile plain("");
  node.SaveToIni(plain, 0, -1);
  EXPECT_EQ(node.GetCount(), nodeDescr.IndexOf("Stamp") + 1);

  TFastMemIniFile all("");
  {
    RecordingHost host(true);
    copy.SaveToIni(all, 0, -1);
  }
  EXPECT_EQ(copy.GetCount(), nodeDescr.GetCount());
  EXPECT_EQ(all.GetText(), plain.GetText());
  EXPECT_EQ(all.GetText(), "[Nodes0]\r\nInheritFrameSize=0\r\nWidth=800\r\nHeight=600\r\n\r\n");
}

// ClearUnsetValues frees the Stamp slot. Saving the same list again, and saving a copy, must both
// recreate it and yield the same text.
TEST_F(PropValueListTest, SavingAgainAfterSlotsWereEmptiedMakesTheAlwaysWrittenValueAgain) {
  const int stamp = nodeDescr.IndexOf("Stamp");
  N("Count")->SetInt(3);
  TFastMemIniFile first("");
  node.SaveToIni(first, 0, -1);
  ASSERT_NE(node.ExistingValue(stamp), nullptr);

  // Saving the same list again takes the shortcut; emptying the slots in between must not defeat it.
  node.ClearUnsetValues();
  ASSERT_EQ(node.ExistingValue(stamp), nullptr);
  TFastMemIniFile second("");
  node.SaveToIni(second, 0, -1);
  EXPECT_NE(node.ExistingValue(stamp), nullptr);
  EXPECT_EQ(second.GetText(), first.GetText());

  // The same for a copy (a fresh list) whose empty slots are freed before it is saved.
  TPropValueList copy(node);
  copy.ClearUnsetValues();
  TFastMemIniFile third("");
  copy.SaveToIni(third, 0, -1);
  EXPECT_NE(copy.ExistingValue(stamp), nullptr);
  EXPECT_EQ(third.GetText(), first.GetText());
}

// Count is slot 7 and Visible slot 4. IntOf and BoolOf take the property name as a template
// argument.
TEST_F(PropValueListTest, ReadingWithoutMakingValuesShowsWhatTheValuesWouldShow) {
  const int count = nodeDescr.IndexOf("Count"), visible = nodeDescr.IndexOf("Visible");
  // Never set: the default, and no value is made.
  EXPECT_EQ(node.IntOf<"Count">(), 0);
  EXPECT_FALSE(node.BoolOf<"Visible">());
  EXPECT_EQ(node.ExistingValue(count), nullptr);
  EXPECT_EQ(node.ExistingValue(visible), nullptr);
  // Set: the own value.
  N("Count")->SetInt(7);
  N("Visible")->SetBool(true);
  EXPECT_EQ(node.IntOf<"Count">(), 7);
  EXPECT_TRUE(node.BoolOf<"Visible">());
  // A switched member takes the way through its value: inherited from the project's default here.
  EXPECT_EQ(node.IntOf<"FrameWidth">(), 800);
  prj.ValueByName("FrameWidth")->SetInt(1024);
  EXPECT_EQ(node.IntOf<"FrameWidth">(), 1024);
  // A property of another type is refused as the value's getter refuses it.
  ExpectAssert([&] { node.IntOf<"Visible">(); }, "Visible");
  ExpectAssert([&] { node.BoolOf<"Scale">(); }, "Scale");
}

// The round trip uses edge values: a width of -1 that turns the switch off, a string with line
// breaks, quotes, a comma and an empty line, a colour, 0.1 and the smallest int. That int is
// written as -2147483647 - 1 because 2147483648 alone does not fit in int. Every value, including
// the switch and Stamp, must compare equal through ToVariant.
TEST_F(PropValueListTest, SavedListLoadsBackEqual) {
  N("FrameWidth")->SetInt(-1);
  N("Title")->SetString("Line one\r\n\"quoted\", 2\r\n\r\n\xC3\xA9");
  N("Visible")->SetBool(true);
  N("Back")->SetColor(0x00336699);
  N("Scale")->SetFloat(0.1);
  N("Count")->SetInt(-2147483647 - 1);
  TFastMemIniFile ini("");
  node.SaveToIni(ini, 7, 2);
  TFastMemIniFile reread("");
  reread.SetText(ini.GetText());

  TPropValueList loaded;
  loaded.Descriptors = &nodeDescr;
  loaded.ParentList = &prj;
  loaded.LoadFromIni(reread, 7, 2);
  for (const char* name : {"InheritFrameSize", "FrameWidth", "FrameHeight", "Title", "Visible", "Back",
                           "Scale", "Count", "Stamp"}) {
    EXPECT_EQ(loaded.ValueByName(name)->ToVariant(), N(name)->ToVariant()) << name;
  }
}

// Value objects without an own value are freed; those with one stay.
TEST_F(PropValueListTest, ClearUnsetValuesFreesValuesWithoutOwnValue) {
  N("Count")->SetInt(1);
  N("Title");
  node.ClearUnsetValues();
  EXPECT_EQ(node.ExistingValue(nodeDescr.IndexOf("Title")), nullptr);
  EXPECT_EQ(node.ExistingValue(nodeDescr.IndexOf("Count"))->GetInt(), 1);
}

// AssignFrom matches by name. A name only the source has is ignored, and an empty source slot
// frees this list's value (Count, Scale). A present source value is copied even without an own
// value, so Back takes 0 with HasValue set. NoCopy skips Visible.
TEST_F(PropValueListTest, AssignFromCopiesByName) {
  // The source is of another class: it lacks some names, has one this list lacks and orders them differently.
  TPropDescrList otherDescr;
  otherDescr.AddInt("Count", false);
  otherDescr.AddString("Title", false);
  otherDescr.AddString("OnlyThere", false);
  otherDescr.AddColor("Back", false);
  otherDescr.AddFloat("Scale", false);
  otherDescr.AddBool("Visible", false);
  TPropValueList source;
  source.Descriptors = &otherDescr;
  source.ValueByName("Title")->SetString("copied");
  source.ValueByName("OnlyThere")->SetString("ignored");
  source.ValueByName("Back");                    // present without own value: its default 0 is copied
  source.ValueByName("Visible")->SetBool(true);  // after an empty "Scale" slot
  nodeDescr.ByName("Visible")->NoCopy = true;

  N("Count")->SetInt(5);  // source slot 0 is empty: freed here
  N("Back")->SetColor(255);
  N("Scale")->SetFloat(2.0);
  node.AssignFrom(source);
  EXPECT_EQ(node.ExistingValue(nodeDescr.IndexOf("Count")), nullptr);
  EXPECT_EQ(N("Title")->GetString(), "copied");
  EXPECT_TRUE(N("Back")->HasValue);
  EXPECT_EQ(N("Back")->GetColor(), 0);
  EXPECT_EQ(node.ExistingValue(nodeDescr.IndexOf("Scale")), nullptr);
  EXPECT_FALSE(N("Visible")->HasValue);
}

// The switch state is copied: the source's own width 320 turns the switch off here and brings the
// frozen height 600. When the source inherits, the switch is turned on, but the target's stored
// height, still 600, is left as it was.
TEST_F(PropValueListTest, AssignFromCopiesSwitchStateAndLeavesInheritedValuesAlone) {
  TPropValueList source(node);
  source.ValueByName("FrameWidth")->SetInt(320);  // switch off there, height frozen at 600
  node.AssignFrom(source);
  EXPECT_FALSE(N("InheritFrameSize")->GetSwitchState());
  EXPECT_EQ(N("FrameWidth")->GetInt(), 320);
  EXPECT_EQ(N("FrameHeight")->GetInt(), 600);

  TPropValueList inheriting(node);
  inheriting.ValueByName("FrameWidth")->SetInherited();
  TPropValueList target(node);
  target.AssignFrom(inheriting);
  EXPECT_TRUE(target.ValueByName("InheritFrameSize")->GetSwitchState());
  EXPECT_EQ(target.ValueByName("FrameHeight")->Value.Int, 600);  // inherited source: own value kept
}

// SetModified notifies only while NotifyChanges is set and a host is installed, for false as well
// as true. Setting a value goes through the same path and marks the list modified.
TEST_F(PropValueListTest, SetModifiedNotifiesOnlyNotifyingListsForTrueAndFalse) {
  node.NotifyChanges = true;
  node.SetModified(true);  // no host installed (the replayer): nothing to tell
  RecordingHost host;
  node.NotifyChanges = false;
  node.SetModified(true);
  EXPECT_EQ(host.notices, 0);
  node.NotifyChanges = true;
  node.SetModified(false);
  EXPECT_EQ(host.notices, 1);
  N("Count")->SetInt(1);
  EXPECT_EQ(host.notices, 2);
  EXPECT_TRUE(node.IsModified());
}

}  // namespace
