/*
 * Tests UserStore, which maps a backslash key path to an INI file under the XDG config folder and
 * reads and writes named values in sections. Each write goes to the file at once, so another store
 * on the same key sees it. Integer and boolean reads fall back to a given default when the text
 * does not parse. Section and value names compare without case. Keys that leave the config folder,
 * and names that could forge lines, throw EAssertionFailed.
 */
#include "pool/UserStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace {

// Follows the XDG rule: XDG_CONFIG_HOME if it is set, else $HOME/.config.
std::filesystem::path ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  return xdg ? std::filesystem::path(xdg) : std::filesystem::path(std::getenv("HOME")) / ".config";
}

TEST(UserStore, KeyPathNamesTheFile) {
  struct Case {
    const char* key;
    const char* file;
  };
  // A leading "Software" segment is dropped, both slash kinds separate segments, and outer
  // separators are ignored. The last segment becomes the file name with ".ini". A key with no
  // "Software" prefix keeps all its segments.
  const Case cases[] = {
      {"Software\\kestro\\Vellumark", "kestro/Vellumark.ini"},
      {"Software\\Vellumark", "Vellumark.ini"},
      {"Software/kestro/Vellumark", "kestro/Vellumark.ini"},
      {"\\Software\\kestro\\Vellumark\\", "kestro/Vellumark.ini"},
      {"kestro\\Tools", "kestro/Tools.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(vl::UserStore::FileForKey(c.key), ConfigHome() / c.file) << c.key;
}

TEST(UserStore, RejectsKeyPathsThatLeaveTheConfigFolder) {
  // "Software" alone leaves no file name, and ".." would climb out of the config folder; both
  // throw.
  EXPECT_THROW(vl::UserStore("Software"), EAssertionFailed);
  EXPECT_THROW(vl::UserStore("Software\\..\\x"), EAssertionFailed);
}

TEST(UserStore, WritesThroughAndReadsBack) {
  vl::UserStore store("Software\\kestro\\Vellumark");
  // Constructing a store creates no file; the first write does.
  EXPECT_FALSE(std::filesystem::exists(store.FileName()));
  store.WriteString("Layout\\Main", "Width", "320");
  // The empty string names the top-level section.
  store.WriteBool("", "Maximized", true);
  store.WriteInteger("Layout\\Main", "Count", -7);
  ASSERT_TRUE(std::filesystem::exists(store.FileName()));

  vl::UserStore again("Software\\kestro\\Vellumark");
  // Section and value names match whatever their case, and "320" written as text reads back as the
  // integer 320.
  EXPECT_EQ(again.ReadString("layout\\main", "WIDTH", "x"), "320");
  EXPECT_EQ(again.ReadInteger("Layout\\Main", "Width", 0), 320);
  EXPECT_EQ(again.ReadInteger("Layout\\Main", "Count", 0), -7);
  EXPECT_TRUE(again.ReadBool("", "Maximized", false));
  EXPECT_TRUE(again.ValueExists("Layout\\Main", "Width"));
  EXPECT_FALSE(again.ValueExists("Layout\\Main", "Height"));
  EXPECT_EQ(again.ReadString("Layout\\Main", "Height", "def"), "def");
}

TEST(UserStore, BadNumbersFallBackToTheDefault) {
  vl::UserStore store("Software\\Vellumark");
  struct Case {
    const char* text;
    int asInt;
    bool asBool;
  };
  // Surrounding spaces are trimmed and the lowest int parses. Non-digits, empty text, overflow and
  // a decimal fall back to 99. ReadBool gives false for 0 and true for any other integer, and
  // falls back to its default (true here) on text that does not parse.
  const Case cases[] = {
      {"12", 12, true},  {" 0 ", 0, false},         {"abc", 99, true},
      {"", 99, true},    {"99999999999", 99, true}, {"-2147483648", -2147483647 - 1, true},
      {"1.5", 99, true},
  };
  for (const Case& c : cases) {
    store.WriteString("N", "v", c.text);
    EXPECT_EQ(store.ReadInteger("N", "v", 99), c.asInt) << c.text;
    EXPECT_EQ(store.ReadBool("N", "v", true), c.asBool) << c.text;
  }
}

TEST(UserStore, TwoStoresOnOneFileKeepEachOthersWrites) {
  vl::UserStore a("Software\\kestro\\Vellumark");
  vl::UserStore b("Software\\kestro\\Vellumark");
  a.WriteString("S", "one", "1");
  b.WriteString("S", "two", "2");
  a.WriteString("T", "three", "3");
  b.DeleteValue("S", "one");
  // b's delete removes what a wrote, and each store reads the other's writes, so each operation
  // goes through the file.
  EXPECT_FALSE(a.ValueExists("S", "one"));
  EXPECT_EQ(a.ReadString("S", "two", ""), "2");
  EXPECT_EQ(b.ReadString("T", "three", ""), "3");
}

TEST(UserStore, DeleteAndEraseRemoveWhatTheyName) {
  vl::UserStore store("Software\\kestro\\Vellumark");
  store.WriteString("", "Top", "t");
  store.WriteString("Forms", "A", "1");
  store.WriteString("Forms", "B", "2");
  store.WriteString("Forms\\Main", "C", "3");
  store.WriteString("FormsOther", "D", "4");

  // "a" deletes "A" regardless of case. A missing value or missing section is ignored without
  // error.
  store.DeleteValue("Forms", "a");
  store.DeleteValue("Forms", "Missing");
  store.DeleteValue("Nowhere", "A");
  EXPECT_EQ(store.ValueNames("Forms"), (std::vector<std::string>{"B"}));

  // Erasing "forms" also removes its subsection "Forms\\Main", but not "FormsOther", which only
  // shares the prefix.
  store.EraseSection("forms");
  EXPECT_EQ(store.SectionNames(), (std::vector<std::string>{"", "FormsOther"}));
  store.EraseSection("");
  EXPECT_EQ(store.SectionNames(), (std::vector<std::string>{"FormsOther"}));
  store.EraseSection("Missing");
  // Erasing a missing section does nothing, and an unknown section lists no values.
  EXPECT_EQ(store.ValueNames("Missing"), std::vector<std::string>{});
}

TEST(UserStore, LineBreaksCannotForgeEntries) {
  vl::UserStore store("Software\\Vellumark");
  store.WriteString("S", "v", "a\n[Evil]\nx=1");
  EXPECT_FALSE(store.SectionExists("Evil"));
  // Line breaks in a value become spaces, so "[Evil]" stays inside the value. An '=' in a value
  // name or a newline in a section name throws instead.
  EXPECT_EQ(store.ReadString("S", "v", ""), "a [Evil] x=1");
  EXPECT_THROW(store.WriteString("S", "a=b", "x"), EAssertionFailed);
  EXPECT_THROW(store.WriteString("S\n[X]", "a", "x"), EAssertionFailed);
}

TEST(UserStore, UnwritableFolderReportsAFault) {
  std::filesystem::path blocker = ConfigHome() / "blocked";
  std::filesystem::create_directories(ConfigHome());
  // A plain file named "blocked" sits where the store's folder must be created, so the write
  // throws EStreamError.
  vl::test::WriteFileBytes(blocker, "not a folder");
  vl::UserStore store("Software\\blocked\\Vellumark");
  EXPECT_THROW(store.WriteString("S", "v", "1"), EStreamError);
}

}  // namespace
