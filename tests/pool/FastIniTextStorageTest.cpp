// Where the INI object keeps its text: sections read from a file point into the file's bytes, and
// text written later lives in each section's own store. These tests change, reload and move that
// text in the ways that would leave a view pointing at freed or reused bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "pool/FastIniFile.h"

using namespace std::string_literals;

namespace {

static_assert(!std::is_copy_constructible_v<TDualStrings>, "a copy would share the original's store");

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries EntriesOf(const TDualStrings& list) {
  Entries out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Name(i), list.Value(i));
  return out;
}

const std::string kLoaded =
    "[A]\r\nk1=one\r\nk2=two\r\nk3=three\r\nk4=four\r\nk5=five\r\n\r\n[B]\r\nb=[X]\r\n\r\n";

// Written over a loaded file: two loaded keys changed (one of them to a loaded value), one added,
// and a new section.
void RewritePart(TFastMemIniFile& ini) {
  ini.WriteString("A", "k2", "second");
  ini.WriteString("A", "K4", std::string(ini.SectionEntries("A")->Value(0)));
  ini.WriteString("A", "k6", "six");
  ini.WriteString("C", "c", "new");
}

struct ReloadCase {
  const char* what;
  void (*reload)(TFastMemIniFile& ini);
  std::string expected;
};

TEST(FastIniTextStorage, ReloadAfterAPartialRewriteReadsOnlyTheNewText) {
  const ReloadCase cases[] = {
      {"other text", [](TFastMemIniFile& ini) { ini.SetText("[A]\nk1=1\n[Z]\nz=26"); },
       "[A]\r\nk1=1\r\n\r\n[Z]\r\nz=26\r\n\r\n"},
      {"cleared, then other text",
       [](TFastMemIniFile& ini) {
         ini.Clear();
         ini.SetText("[A]\rk2=2");
       },
       "[A]\r\nk2=2\r\n\r\n"},
      {"cleared only", [](TFastMemIniFile& ini) { ini.Clear(); }, ""},
      {"its own written form", [](TFastMemIniFile& ini) { ini.SetText(ini.GetText()); },
       "[A]\r\nk1=one\r\nk2=second\r\nk3=three\r\nK4=one\r\nk5=five\r\nk6=six\r\n\r\n[B]\r\nb=[X]\r\n\r\n"
       "[C]\r\nc=new\r\n\r\n"},
      // The new text lies in the very bytes the reload replaces.
      {"a value of the file itself",
       [](TFastMemIniFile& ini) { ini.SetText(ini.SectionEntries("B")->Value(0)); }, "[X]\r\n\r\n"},
  };
  for (const ReloadCase& c : cases) {
    TFastMemIniFile ini("");
    ini.SetText(kLoaded);
    RewritePart(ini);
    ASSERT_EQ(ini.ReadString("A", "k4", ""), "one") << c.what;
    c.reload(ini);
    EXPECT_EQ(ini.GetText(), c.expected) << c.what;
    // Reads and writes after the reload see only the new content.
    TFastMemIniFile fresh("");
    fresh.SetText(c.expected);
    for (const char* section : {"A", "B", "C", "X", "Z"}) {
      EXPECT_EQ(ini.SectionExists(section), fresh.SectionExists(section)) << c.what << " " << section;
      for (const char* key : {"k1", "k2", "k4", "k6", "b", "c", "z"})
        EXPECT_EQ(ini.ReadString(section, key, "-"), fresh.ReadString(section, key, "-")) << c.what;
    }
    ini.WriteString("A", "k1", "after");
    EXPECT_EQ(ini.ReadString("A", "k1", ""), "after") << c.what;
  }
}

// A line end at every place within an eight-byte word, with bytes from 0x80 up (which differ from CR and
// LF only in their high bit) on both sides of it.
TEST(FastIniTextStorage, LineEndsAreFoundAtEveryOffset) {
  for (const std::string& end : {"\r\n"s, "\r"s, "\n"s}) {
    for (size_t length = 0; length < 20; ++length) {
      std::string name;
      for (size_t i = 0; i < length; ++i) name += "a\x8D\x8AZ"[i % 4];
      TFastMemIniFile ini("");
      ini.SetText("[S]" + end + name + "=v\x8A" + end + "x=" + name + end + "[T]" + end + "t=1");
      const TDualStrings* s = ini.SectionEntries("S");
      ASSERT_NE(s, nullptr) << length;
      EXPECT_EQ(EntriesOf(*s), (Entries{{name, "v\x8A"}, {"x", name}})) << length;
      EXPECT_EQ(ini.ReadString("T", "t", ""), "1") << length;
    }
  }
}

// Lines far longer than the parse expects (it sizes its list of entries by a guess from the text's
// length, and trims what the guess left unused).
TEST(FastIniTextStorage, LongLinesReadBackWhole) {
  std::string text;
  for (int s = 0; s < 3; ++s) {
    text += "[S" + std::to_string(s) + "]\r\n";
    for (int e = 0; e < 40; ++e)
      text += "key" + std::to_string(e) + "=" + std::string(300 + e, 'a' + s) + "\r\n";
    text += "\r\n";
  }
  TFastMemIniFile ini("");
  ini.SetText(text);
  EXPECT_EQ(ini.GetText(), text);
  ini.WriteString("S1", "key39", "short");
  EXPECT_EQ(ini.ReadString("S1", "key39", ""), "short");
  EXPECT_EQ(ini.ReadString("S2", "key39", ""), std::string(339, 'c'));
}

// Rewriting one key over and over keeps the store near the size of the live text, and leaves every
// other entry, loaded or written, as it was.
TEST(FastIniTextStorage, AKeyRewrittenManyTimesDoesNotGrowTheStore) {
  constexpr int kWrites = 100000;
  constexpr size_t kBound = 64 * 1024;
  const auto valueOf = [](int i) { return "value number " + std::to_string(i) + std::string(i % 40, '.'); };

  TFastMemIniFile ini("");
  ini.SetText("[S]\r\nloaded=1\r\nkey=0\r\n");
  ini.WriteString("S", "written", "2");
  for (int i = 0; i < kWrites; ++i) ini.WriteString("S", i % 2 ? "KEY" : "key", valueOf(i));
  const TDualStrings* section = ini.SectionEntries("S");
  EXPECT_LT(section->BytesHeld(), kBound);
  EXPECT_EQ(EntriesOf(*section), (Entries{{"loaded", "1"}, {"KEY", valueOf(kWrites - 1)}, {"written", "2"}}));

  TDualStrings list;
  list.Add("first", "1");
  list.Add("key", "0");
  list.Add("last", "3");
  for (int i = 0; i < kWrites; ++i) {
    list.SetName(1, i % 2 ? "KEY" : "key");
    list.SetValue(1, valueOf(i));
  }
  EXPECT_LT(list.BytesHeld(), kBound);
  EXPECT_EQ(EntriesOf(list), (Entries{{"first", "1"}, {"KEY", valueOf(kWrites - 1)}, {"last", "3"}}));
}

// Entries set from other entries of the same list (whose bytes a compaction may move at that very
// moment), checked against plain strings after each step.
TEST(FastIniTextStorage, EntriesSetFromTheListItselfKeepTheirText) {
  TDualStrings list;
  Entries model;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int step = 0; step < 30000; ++step) {
    const uint32_t what = next(10);
    if (model.empty() || (what == 0 && model.size() < 40)) {
      const std::string text(next(300), static_cast<char>('a' + step % 26));
      list.Add(text.substr(0, 10), text);
      model.emplace_back(text.substr(0, 10), text);
    } else {
      const int to = static_cast<int>(next(static_cast<uint32_t>(model.size())));
      const int from = static_cast<int>(next(static_cast<uint32_t>(model.size())));
      if (what < 5) {
        list.SetValue(to, list.Value(from));
        model[static_cast<size_t>(to)].second = model[static_cast<size_t>(from)].second;
      } else if (what < 8) {
        const size_t length = next(20);
        list.SetName(to, list.Value(from).substr(0, length));
        model[static_cast<size_t>(to)].first = model[static_cast<size_t>(from)].second.substr(0, length);
      } else {
        const std::string text(next(300), static_cast<char>('A' + step % 26));
        list.SetValue(to, text);
        model[static_cast<size_t>(to)].second = text;
      }
    }
    ASSERT_EQ(EntriesOf(list), model) << "step " << step;
  }
}

TEST(FastIniTextStorage, MovedListsKeepTheirTextAndTheSourceStartsEmpty) {
  TDualStrings source;
  source.Add("name", std::string(1000, 'v'));
  source.AddLine("k=v");
  const std::string_view value = source.Value(0);

  TDualStrings moved(std::move(source));
  EXPECT_EQ(moved.Value(0).data(), value.data());  // the bytes stayed where they were
  EXPECT_EQ(source.Count(), 0);
  EXPECT_EQ(source.BytesHeld(), 0u);
  // The emptied source is a working list of its own that writes nowhere near the moved one.
  source.Add("other", std::string(100, 'o'));
  EXPECT_EQ(EntriesOf(source), (Entries{{"other", std::string(100, 'o')}}));
  EXPECT_EQ(EntriesOf(moved), (Entries{{"name", std::string(1000, 'v')}, {"k", "v"}}));

  source = std::move(moved);
  EXPECT_EQ(EntriesOf(source), (Entries{{"name", std::string(1000, 'v')}, {"k", "v"}}));
  EXPECT_EQ(moved.Count(), 0);

  // Handed to a file whole, the entries stay readable after the list they came from is gone.
  TFastMemIniFile ini("");
  {
    TDualStrings batch;
    batch.Add("a", "1");
    batch.Add("b", std::string(500, 'b'));
    ini.WriteSectionEntries("Nodes0", std::move(batch));
  }
  EXPECT_EQ(ini.GetText(), "[Nodes0]\r\na=1\r\nb=" + std::string(500, 'b') + "\r\n\r\n");
}

}  // namespace
