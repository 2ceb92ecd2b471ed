/*
 * Tests property descriptors and values: defaults and type checks on descriptors, section naming,
 * how a value resolves from its own value, its descriptor's default or the parent list through an
 * inherit switch, modified tracking, INI loading and saving, and the text encoding used for
 * written strings. The fixture links a node list to a project list through ParentList, so switched
 * node members read the project's values. Misuse is expected to throw EAssertionFailed, and
 * ExpectAssert also checks that the message names the property. String tests pair fixed cases with
 * seeded random round trips through EncodePropString, DecodePropString and the INI file.
 */
#include "model/PropValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "model/PropValueList.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace {

// Runs Fn and expects an assertion failure whose message contains Text.
void ExpectAssert(const std::function<void()>& fn, const std::string& text) {
  try {
    fn();
    // Reached only when fn returns normally; ADD_FAILURE is non-fatal, so the caller's later
    // checks still run.
    ADD_FAILURE() << "no assertion failure, expected one mentioning: " << text;
  } catch (const EAssertionFailed& e) {
    // Only a substring of the message is required, so a message may carry more text around the
    // property name.
    EXPECT_NE(e.Message().find(text), std::string::npos) << e.Message();
  }
}

// A project whose settings hold the frame size, and a node whose frame size inherits from it through the
// switch "InheritFrameSize" (members without default, as the system builds them), plus one property of
// every other type with its zero default.
class PropValueTest : public ::testing::Test {
 protected:
  // The project's descriptors and their defaults come first, and the switch is added before the
  // members that take its descriptor pointer.
  PropValueTest() {
    prjDescr.AddInt("FrameWidth", false)->SetDefaultInt(800);
    prjDescr.AddInt("FrameHeight", false)->SetDefaultInt(600);
    prj.Descriptors = &prjDescr;

    // Passing this descriptor to both frame members makes them one group: setting one of them
    // turns the switch off and freezes the other.
    TPropDescr* inherit = nodeDescr.AddSwitch("InheritFrameSize", true);
    // An empty key falls back to the name, as the saved key "FrameWidth" shows.
    nodeDescr.AddInt("FrameWidth", true, "", inherit);
    nodeDescr.AddInt("FrameHeight", true, "", inherit);
    nodeDescr.AddString("Title", false);
    nodeDescr.AddInt("Count", false);
    nodeDescr.AddBool("Visible", false);
    nodeDescr.AddColor("Back", false);
    nodeDescr.AddFloat("Scale", false);
    nodeDescr.AddInt("Margin", true);  // needs an explicit default and has none
    node.Descriptors = &nodeDescr;
    // Switched members read their parent value through this link; some tests clear it to reach the
    // failing and no-parent paths.
    node.ParentList = &prj;
  }

  // ValueByName makes the value when the list has none yet, so even a read through N or P leaves a
  // value in the list.
  TPropValue* N(const std::string& name) { return node.ValueByName(name); }
  TPropValue* P(const std::string& name) { return prj.ValueByName(name); }

  TPropDescrList prjDescr;
  TPropDescrList nodeDescr;
  TPropValueList prj;
  TPropValueList node;
};

TEST(PropDescrTest, KeyDefaultsToNameAndZeroDefaultsAreSet) {
  TPropDescrList list;
  EXPECT_EQ(list.AddString("Font", false, "FontName")->Key, "FontName");
  EXPECT_EQ(list.AddString("Title", false)->Key, "Title");
  EXPECT_TRUE(list.ByName("Title")->HasDefault);
  EXPECT_EQ(list.ByName("Title")->GetDefaultString(), "");
  EXPECT_EQ(list.AddInt("I", false)->GetDefaultInt(), 0);
  EXPECT_FALSE(list.AddBool("B", false)->GetDefaultBool());
  EXPECT_EQ(list.AddColor("C", false)->GetDefaultColor(), 0);
  EXPECT_EQ(list.AddFloat("F", false)->GetDefaultFloat(), 0.0);
  // Plain Add sets no default for a switch, while AddSwitch gives it one.
  EXPECT_FALSE(list.Add("S", TPropDescr::TypeSwitch, false, "", nullptr)->HasDefault);
  EXPECT_TRUE(list.AddSwitch("Sw", false)->HasDefault);
  EXPECT_FALSE(list.ByName("Sw")->NeedsExplicit);
}

TEST(PropDescrTest, MissingDefaultAndBadTypesFailAssertions) {
  TPropDescrList list;
  TPropDescr* width = list.AddInt("Width", true);
  EXPECT_FALSE(width->HasDefault);
  ExpectAssert([&] { width->GetDefaultInt(); }, "Property description \"Width\". No default value set");
  width->SetDefaultInt(5);
  EXPECT_EQ(width->GetDefaultInt(), 5);

  // An unknown type code fails, and the message names the property being added.
  ExpectAssert([&] { list.Add("Odd", 6, false, "", nullptr); }, "Odd");
  // Setting a default of any other type on an int descriptor fails, and so does an int default on
  // a string descriptor.
  ExpectAssert([&] { width->SetDefaultString("x"); }, "Width");
  ExpectAssert([&] { width->SetDefaultBool(true); }, "Width");
  ExpectAssert([&] { width->SetDefaultColor(1); }, "Width");
  ExpectAssert([&] { width->SetDefaultFloat(1.0); }, "Width");
  ExpectAssert([&] { list.AddString("Name", false)->SetDefaultInt(1); }, "Name");
}

TEST(PropDescrTest, SectionNames) {
  EXPECT_EQ(TPropValue::SectionName(3, -1), "Nodes3");
  EXPECT_EQ(TPropValue::SectionName(3, 0), "Nodes3 Object0");
  EXPECT_EQ(TPropValue::SectionName(12, 3), "Nodes12 Object3");
  // A negative node index falls back to "Nodes0", and the object index is then dropped, as in (-1,
  // 5).
  EXPECT_EQ(TPropValue::SectionName(-1, 5), "Nodes0");
  EXPECT_EQ(TPropValue::SectionName(-1, -1), "Nodes0");

  TPropDescrList list;
  TPropDescr* title = list.AddString("Title", false);
  // A descriptor with a Section of its own answers only a call with no node or object, such as
  // (-1, -1); a node index fails.
  title->Section = "Settings";
  EXPECT_EQ(title->GetSectionName(-1, -1), "Settings");
  ExpectAssert([&] { title->GetSectionName(2, -1); }, "Title");
  EXPECT_EQ(list.AddString("Caption", false)->GetSectionName(2, 1), "Nodes2 Object1");
}

TEST_F(PropValueTest, OwnValueDefaultAndParentResolve) {
  EXPECT_EQ(N("Count")->GetInt(), 0);  // default
  N("Count")->SetInt(7);
  EXPECT_EQ(N("Count")->GetInt(), 7);

  // The switch is on by default: the node shows the project's size, then its default.
  EXPECT_TRUE(N("FrameWidth")->IsInherited());
  // The project has no own value, so 800 is the project descriptor's default.
  EXPECT_EQ(N("FrameWidth")->GetInt(), 800);
  P("FrameWidth")->SetInt(1024);
  EXPECT_EQ(N("FrameWidth")->GetInt(), 1024);
  // ParentValue is the value of the same name in ParentList.
  EXPECT_EQ(N("FrameWidth")->ParentValue(), P("FrameWidth"));
  EXPECT_EQ(N("FrameWidth")->SwitchValue(), N("InheritFrameSize"));
  EXPECT_EQ(N("Count")->SwitchValue(), nullptr);
}

TEST_F(PropValueTest, SwitchOnOverridesOwnValueAndSetInheritedDropsIt) {
  // While Loading is set, an own value is stored without switching the group off, so with the
  // switch still on the stored 640 stays hidden behind the parent's 800.
  node.Loading = true;  // store an own value without touching the switch, as a file load does
  N("FrameWidth")->SetInt(640);
  node.Loading = false;
  EXPECT_TRUE(N("InheritFrameSize")->GetSwitchState());
  EXPECT_EQ(N("FrameWidth")->GetInt(), 800);

  N("InheritFrameSize")->SetBool(false);
  EXPECT_EQ(N("FrameWidth")->GetInt(), 640);

  // SetInherited drops the own value and turns the switch back on.
  N("FrameWidth")->SetInherited();
  EXPECT_TRUE(N("InheritFrameSize")->GetSwitchState());
  EXPECT_FALSE(N("FrameWidth")->HasValue);
  N("InheritFrameSize")->SetBool(false);
  EXPECT_EQ(N("FrameWidth")->GetInt(), 800);  // no own value, no default: still the parent's
}

// Unlike FrameWidth, FrameDepth has a default of its own: with the switch on the project's 9 wins,
// and once it is off the own default 3 is used instead of the parent.
TEST_F(PropValueTest, SwitchedPropertyWithDefaultFallsBackToItOnceSwitchIsOff) {
  TPropDescr* inherit = nodeDescr.ByName("InheritFrameSize");
  nodeDescr.AddInt("FrameDepth", false, "", inherit)->SetDefaultInt(3);
  prjDescr.AddInt("FrameDepth", false)->SetDefaultInt(9);
  EXPECT_EQ(N("FrameDepth")->GetInt(), 9);
  N("InheritFrameSize")->SetBool(false);
  EXPECT_EQ(N("FrameDepth")->GetInt(), 3);
}

// Setting a member outside loading turns the switch off and copies the parent's current 480 into
// its sibling, so the later change to 720 no longer reaches the node.
TEST_F(PropValueTest, SettingAGroupMemberTurnsTheSwitchOffAndFreezesTheOthers) {
  P("FrameHeight")->SetInt(480);
  N("FrameWidth")->SetInt(640);
  EXPECT_FALSE(N("InheritFrameSize")->GetSwitchState());
  EXPECT_TRUE(N("FrameHeight")->HasValue);
  EXPECT_EQ(N("FrameHeight")->GetInt(), 480);

  P("FrameHeight")->SetInt(720);
  EXPECT_EQ(N("FrameHeight")->GetInt(), 480);
  EXPECT_EQ(N("FrameWidth")->GetInt(), 640);
}

// With no parent list the switch still turns off, but no sibling gets a copied value.
TEST_F(PropValueTest, SwitchOffWithoutParentListFreezesNothing) {
  node.ParentList = nullptr;
  N("InheritFrameSize")->SwitchOff();
  EXPECT_FALSE(N("InheritFrameSize")->GetSwitchState());
  EXPECT_FALSE(N("FrameHeight")->HasValue);
}

// For each type, A is set twice and then B. The first set marks the list modified, the repeat does
// not, and B does. "a" against "A" and 0.5 against 0.5000001 count as changes.
TEST_F(PropValueTest, ModifiedFlagFollowsChangesOfTheOwnValue) {
  struct Case {
    const char* name;
    std::function<void(TPropValue*)> setA;
    std::function<void(TPropValue*)> setB;
  };
  const Case cases[] = {
      {"Title", [](TPropValue* v) { v->SetString("a"); }, [](TPropValue* v) { v->SetString("A"); }},
      {"Count", [](TPropValue* v) { v->SetInt(1); }, [](TPropValue* v) { v->SetInt(2); }},
      {"Visible", [](TPropValue* v) { v->SetBool(true); }, [](TPropValue* v) { v->SetBool(false); }},
      {"Back", [](TPropValue* v) { v->SetColor(0xFF); }, [](TPropValue* v) { v->SetColor(0xFF00); }},
      {"Scale", [](TPropValue* v) { v->SetFloat(0.5); }, [](TPropValue* v) { v->SetFloat(0.5000001); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPropValue* v = N(c.name);
    // The flag is cleared before each step, so each check sees only that step's effect.
    node.SetModified(false);
    c.setA(v);
    EXPECT_TRUE(node.IsModified()) << "first own value";
    node.SetModified(false);
    c.setA(v);
    EXPECT_FALSE(node.IsModified()) << "same own value again";
    c.setB(v);
    EXPECT_TRUE(node.IsModified()) << "changed own value";
  }
}

// The first own value marks the list even though it equals what was shown; only repeating an own
// value goes unmarked.
TEST_F(PropValueTest, SettingTheInheritedValueAsFirstOwnValueMarksModified) {
  node.SetModified(false);
  N("Count")->SetInt(0);  // equals the default it showed
  EXPECT_TRUE(node.IsModified());
}

// Each misuse is a getter or setter of the wrong type, a switch operation on a plain property, or
// Materialize on the switch itself.
TEST_F(PropValueTest, TypeMismatchesFailAssertions) {
  const std::function<void()> misuses[] = {
      [&] { N("Count")->GetString(); },
      [&] { N("Title")->GetInt(); },
      [&] { N("Count")->GetColor(); },
      [&] { N("Back")->GetFloat(); },
      [&] { N("Title")->GetBool(); },
      [&] { N("Count")->SetString("x"); },
      [&] { N("Title")->SetInt(1); },
      [&] { N("Count")->SetBool(true); },
      [&] { N("Count")->SetColor(1); },
      [&] { N("Count")->SetFloat(1.0); },
      [&] { N("Count")->SwitchOff(); },
      [&] { N("Count")->GetSwitchState(); },
      [&] { N("InheritFrameSize")->Materialize(); },
  };
  for (const auto& misuse : misuses) EXPECT_THROW(misuse(), EAssertionFailed);
  // The failed SetInt on Title left no own value behind.
  EXPECT_FALSE(node.ExistingValue(nodeDescr.IndexOf("Title"))->HasValue);
}

// Margin needs an explicit default, has none and has no switch, so reading it fails until an own
// value is set.
TEST_F(PropValueTest, NeitherValueNorDefaultNorSwitchFailsAnAssertion) {
  ExpectAssert([&] { N("Margin")->GetInt(); }, "Margin");
  N("Margin")->SetInt(4);
  EXPECT_EQ(N("Margin")->GetInt(), 4);
}

// Without a switch, SetInherited fails unless allowed, and when allowed it keeps the own value 3.
TEST_F(PropValueTest, SetInheritedWithoutSwitchNeedsTheAllowFlag) {
  N("Count")->SetInt(3);
  ExpectAssert([&] { N("Count")->SetInherited(); }, "Count");
  N("Count")->SetInherited(true);
  EXPECT_TRUE(N("Count")->HasValue);
  EXPECT_EQ(N("Count")->GetInt(), 3);
}

// The switch is on, so the value has to come from a parent list, and there is none.
TEST_F(PropValueTest, InheritingWithoutParentListFailsAnAssertion) {
  node.ParentList = nullptr;
  ExpectAssert([&] { N("FrameWidth")->GetInt(); }, "FrameWidth");
}

// The copy shares the node's descriptors and parent. Title has no own value in the copy, so its
// default "" is assigned as an own value over "old". An inherited source instead leaves the target
// with no own value and the switch on.
TEST_F(PropValueTest, AssignValueCopiesTheEffectiveValueUnlessTheSourceIsInherited) {
  TPropValueList other(node);
  other.ValueByName("Count")->SetInt(9);
  other.ValueByName("Title");  // present without own value: its default is copied
  N("Title")->SetString("old");
  N("Count")->AssignValue(*other.ValueByName("Count"));
  N("Title")->AssignValue(*other.ValueByName("Title"));
  EXPECT_EQ(N("Count")->GetInt(), 9);
  EXPECT_TRUE(N("Title")->HasValue);
  EXPECT_EQ(N("Title")->GetString(), "");

  P("FrameWidth")->SetInt(1);
  N("FrameWidth")->AssignValue(*other.ValueByName("FrameWidth"));  // inherited source
  EXPECT_FALSE(N("FrameWidth")->HasValue);
  EXPECT_TRUE(N("InheritFrameSize")->GetSwitchState());
}

// Switches and bools give bool, colors give int32 (0x0000FF is 255), and an inherited int gives
// the parent's resolved 800.
TEST_F(PropValueTest, ToVariantGivesTheEffectiveValueByType) {
  N("Title")->SetString("x");
  N("Back")->SetColor(0x0000FF);
  N("Scale")->SetFloat(1.25);
  EXPECT_EQ(N("InheritFrameSize")->ToVariant(), TPropVariant(true));
  EXPECT_EQ(N("Visible")->ToVariant(), TPropVariant(false));
  EXPECT_EQ(N("Title")->ToVariant(), TPropVariant(std::string("x")));
  EXPECT_EQ(N("FrameWidth")->ToVariant(), TPropVariant(int32_t{800}));
  EXPECT_EQ(N("Back")->ToVariant(), TPropVariant(int32_t{255}));
  EXPECT_EQ(N("Scale")->ToVariant(), TPropVariant(1.25));
}

// Numbers that fail to parse ("4x", "red", "half") become -1, a float takes a comma as decimal
// separator, and among these bool texts only "1" reads as true. Titles go through
// DecodePropString.
TEST_F(PropValueTest, LoadFromIniReadsEveryTypeAndTakesBadNumbersAsMinusOne) {
  struct Case {
    const char* name;
    const char* raw;
    TPropVariant expected;
  };
  const Case cases[] = {
      {"Back", "16777215", int32_t{0xFFFFFF}},
      {"Back", "red", int32_t{-1}},
      {"Count", "42", int32_t{42}},
      {"Count", "4x", int32_t{-1}},
      {"Scale", "2.5", 2.5},
      {"Scale", "2,5", 2.5},
      {"Scale", "half", -1.0},
      {"Visible", "1", true},
      {"Visible", "yes", false},
      {"InheritFrameSize", "0", false},
      {"Title", "", std::string()},
      {"Title", "\"\"\"\"", std::string()},
      {"Title", "a,b", std::string("a,b")},
      {"Title", "\"Arial\"", std::string("Arial")},
      {"Title", "\"\"Courier New\"\"", std::string("Courier New")},
      {"Title", "\"a,\"b c\"\"", std::string("a\r\nb c")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.raw);
    // Each case gets a fresh file holding one line in section "Nodes0", loaded into the fixture
    // node's value.
    TFastMemIniFile ini("");
    ini.SetText(std::string("[Nodes0]\r\n") + c.name + "=" + c.raw + "\r\n");
    N(c.name)->LoadFromIni(ini, "Nodes0");
    // Even an empty line counts as an own value once loaded.
    EXPECT_TRUE(N(c.name)->HasValue);
    EXPECT_EQ(N(c.name)->ToVariant(), c.expected);
  }
}

// Values equal to their default are skipped unless AlwaysWrite is set, but a switched member is
// written even when it equals the parent's value.
TEST_F(PropValueTest, SaveToIniSkipsDefaultsUnlessAlwaysWriteOrSwitched) {
  struct Case {
    const char* name;
    std::function<void(TPropValue*)> set;
    bool alwaysWrite;
    const char* expected;  // nullptr: not written
  };
  const Case cases[] = {
      {"Count", [](TPropValue* v) { v->SetInt(0); }, false, nullptr},
      {"Count", [](TPropValue* v) { v->SetInt(0); }, true, "0"},
      {"Count", [](TPropValue* v) { v->SetInt(-5); }, false, "-5"},
      {"Title", [](TPropValue* v) { v->SetString(""); }, false, nullptr},
      {"Title", [](TPropValue* v) { v->SetString(""); }, true, ""},
      {"Title", [](TPropValue* v) { v->SetString("Courier New"); }, false, "\"\"Courier New\"\""},
      {"Visible", [](TPropValue* v) { v->SetBool(true); }, false, "1"},
      {"Back", [](TPropValue* v) { v->SetColor(0xFFFFFF); }, false, "16777215"},
      {"Scale", [](TPropValue* v) { v->SetFloat(0.0); }, false, nullptr},
      {"Scale", [](TPropValue* v) { v->SetFloat(1.5); }, false, "1.5"},
      {"InheritFrameSize", [](TPropValue* v) { v->SetBool(true); }, false, nullptr},
      {"FrameWidth", [](TPropValue* v) { v->SetInt(800); }, false, "800"},  // switched: always written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy of the node for each case keeps one case's own value out of the next.
    TPropValueList list(node);
    TPropValue* v = list.ValueByName(c.name);
    c.set(v);
    // AlwaysWrite lives on the descriptor shared with the fixture, so it is reset after each save.
    v->GetDescr()->AlwaysWrite = c.alwaysWrite;
    TFastMemIniFile ini("");
    // Node 2 and object 1 give the section "Nodes2 Object1".
    v->SaveToIni(ini, 2, 1);
    v->GetDescr()->AlwaysWrite = false;
    if (c.expected) {
      EXPECT_TRUE(ini.ValueExists("Nodes2 Object1", c.name));
      EXPECT_EQ(ini.ReadString("Nodes2 Object1", c.name, "?"), c.expected);
    } else {
      // A skipped value leaves the file fully empty, without even a section header.
      EXPECT_EQ(ini.GetText(), "");
    }
  }
}

// NotStored suppresses writing even with an own value; Title has no own value, so saving it fails.
TEST_F(PropValueTest, SaveToIniWritesNothingNotStoredAndNeedsAnOwnValue) {
  TFastMemIniFile ini("");
  N("Count")->SetInt(3);
  N("Count")->GetDescr()->NotStored = true;
  N("Count")->SaveToIni(ini, 0, -1);
  EXPECT_EQ(ini.GetText(), "");
  ExpectAssert([&] { N("Title")->SaveToIni(ini, 0, -1); }, "Title");
}

// Each case gives a text, its written form and what reading that form gives back. The cases show
// CR LF written as a comma, quotes doubled, lone CR or LF read back as CR LF, and one final break
// dropped.
TEST(PropStringTest, WrittenFormsReadBack) {
  struct Case {
    std::string text, written, readBack;
  };
  const Case cases[] = {
      {"", "", ""},
      {"Arial", "\"Arial\"", "Arial"},
      {"Courier New", "\"\"Courier New\"\"", "Courier New"},
      {"a\r\nb c", "\"a,\"b c\"\"", "a\r\nb c"},
      {"a\r\nb", "\"a,b\"", "a\r\nb"},
      {"a,b", "\"\"a,b\"\"", "a,b"},
      {"say \"hi\"", "\"\"say \"\"hi\"\"\"\"", "say \"hi\""},
      {"\r\n", "\"\"\"\"", ""},
      {"a\nb\rc\r\n", "\"a,b,c\"", "a\r\nb\r\nc"},
      {"\r\nx\r\n\r\n", "\",x,\"", "\r\nx\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vl::EncodePropString(c.text), c.written) << c.text;
    EXPECT_EQ(vl::DecodePropString(c.written), c.readBack) << c.written;
  }
}

// A NUL ends the text both when writing and when reading, so a text that starts with NUL writes as
// empty.
TEST(PropStringTest, TextsEndAtTheirFirstNul) {
  EXPECT_EQ(vl::EncodePropString(std::string("a b\0c", 5)), "\"\"a b\"\"");
  EXPECT_EQ(vl::EncodePropString(std::string("\0x", 2)), "");
  EXPECT_EQ(vl::DecodePropString(std::string("\"a,b\0c\"", 7)), "a,b");
  EXPECT_EQ(vl::DecodePropString(std::string("xy\0z", 4)), "xy");
}

// Unquoted text reads as itself, commas included. An unclosed quote still reads, and separate
// quoted pieces are joined with CR LF, a trailing comma adding nothing.
TEST(PropStringTest, HandWrittenTextsRead) {
  const std::pair<std::string, std::string> cases[] = {
      {"a,b", "a,b"},
      {"Times New Roman", "Times New Roman"},
      {"\"\"", ""},
      {"\"", ""},
      {"\"a b", "a b"},
      {"\"x\" \"y\"", "x\r\ny"},
      {"\"a\",\"b\",", "a\r\nb"},
  };
  for (const auto& [raw, text] : cases) EXPECT_EQ(vl::DecodePropString(raw), text) << raw;
}

// The lines of Text (up to its first NUL) joined with CR LF: every line break becomes CR LF and one final
// break is dropped.
std::string NormalizedLines(const std::string& whole) {
  // Without a NUL, find gives npos and substr keeps the whole string.
  const std::string text = whole.substr(0, whole.find('\0'));
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      // A CR LF pair is one break, and so is a lone CR or a lone LF.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  // Only one final CR LF is dropped: "\r\nx\r\n\r\n" gives "\r\nx\r\n".
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

// Lengths run from 0 to maxLength inclusive; the alphabet must not be empty, or size() - 1 wraps
// around.
std::string RandomText(std::mt19937& rng, const std::string& alphabet, std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text(length(rng), ' ');
  for (char& c : text) c = alphabet[pick(rng)];
  return text;
}

TEST(PropStringTest, EveryWrittenTextReadsBackThroughTheIniFile) {
  // The NUL is appended as a char because a literal passed as const char* would end the string
  // there.
  const std::string alphabet = std::string("ab \t\r\n\",\r\n\"\x01") + "\xC3\xA9\xFF" + "\x1F" + "!" + '\0';
  // A fixed seed makes any failing round repeat.
  std::mt19937 rng(20261214);
  for (int round = 0; round < 20000; ++round) {
    // Every third round uses texts of at most 4 characters, so tiny and empty texts come up often.
    const std::string text = RandomText(rng, alphabet, round % 3 == 0 ? 4 : 24);
    const std::string written = vl::EncodePropString(text);
    // The written form must stay on one line to fit in an INI value.
    ASSERT_EQ(written.find_first_of("\r\n"), std::string::npos) << text;
    // Reading back gives the normalized lines, not the original bytes.
    ASSERT_EQ(vl::DecodePropString(written), NormalizedLines(text)) << written;

    // A second file parses the first one's text, so the INI layer is checked to give the written
    // value back unchanged.
    TFastMemIniFile out("");
    out.WriteString("S", "K", written);
    TFastMemIniFile in("");
    in.SetText(out.GetText());
    ASSERT_EQ(in.ReadString("S", "K", "?"), written);
  }
}

TEST(PropStringTest, HandWrittenTextWithoutQuotesReadsAsItself) {
  // Without quotes, CR, LF or NUL, a raw text must read back as itself.
  const std::string alphabet = std::string("ab ,\t\x01\x1F") + "\xC3\xA9";
  std::mt19937 rng(7);
  for (int round = 0; round < 5000; ++round) {
    const std::string raw = RandomText(rng, alphabet, 12);
    ASSERT_EQ(vl::DecodePropString(raw), raw);
  }
}

}  // namespace
