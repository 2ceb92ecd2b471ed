#pragma once
// The in-memory INI file through which the system's own INI-shaped files (project and node files,
// element styles, global defaults) are read and written: the whole file is read once on creation,
// every read and write works in memory, and the file is written back only by UpdateFile.
//
// Text is bytes: no transcoding, no byte-order-mark handling, nothing trimmed or unescaped.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A date-time as days since 1899-12-30, the time as the fraction of a day.
using TDateTime = double;

// Text kept in a few large blocks instead of one allocation per string. A view it hands out stays
// valid until the store is cleared or destroyed; moving the store moves no bytes, so views survive it.
class TIniTextStore {
 public:
  TIniTextStore() = default;
  // The moved-from store is left empty: it must not keep writing into a block it no longer owns.
  TIniTextStore(TIniTextStore&& other) noexcept { *this = std::move(other); }
  TIniTextStore& operator=(TIniTextStore&& other) noexcept;
  TIniTextStore(const TIniTextStore&) = delete;
  TIniTextStore& operator=(const TIniTextStore&) = delete;

  // A copy of Text in the store (Text may lie in the store itself).
  std::string_view Keep(std::string_view text);
  // Room for `size` more bytes in one block, so that many small Keeps cost one allocation. A block made
  // for it holds at least `blockSize` bytes, so that many Reserves share one.
  void Reserve(size_t size, size_t blockSize = 0);
  void Clear();
  // The bytes of all blocks, used or not.
  size_t BytesHeld() const { return held_; }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // the unused end of the last block
  size_t left_ = 0;
  size_t held_ = 0;
};

// One section's entries as two parallel lists of equal length. Entries keep the order in which
// they were read or added; a name may occur more than once (only from a file that has it so).
//
// Text given to it is copied into storage of its own, so a list may be moved freely (the moved-from
// list is left empty); it is not copyable. Name and Value views stay valid until the list is changed
// or destroyed (a change may rearrange its storage). The lists the INI object reads from its file, or
// takes whole from a writer, point into text the object keeps as long as them instead.
class TDualStrings {
 public:
  TDualStrings() = default;
  TDualStrings(TDualStrings&& other) noexcept { *this = std::move(other); }
  TDualStrings& operator=(TDualStrings&& other) noexcept;
  TDualStrings(const TDualStrings&) = delete;
  TDualStrings& operator=(const TDualStrings&) = delete;

  int Count() const { return static_cast<int>(count_); }
  // The first entry whose name equals Name under the INI comparison rule, or -1.
  int IndexOfName(std::string_view name) const;
  // Splits a line at its first "=" (name before, value after, neither trimmed) and appends it;
  // a line without "=" gives an entry with an empty name and the whole line as its value.
  void AddLine(std::string_view line);
  // Appends an entry as given, without splitting.
  void Add(std::string_view name, std::string_view value);
  // Makes room for `count` entries (a hint only; the content does not change).
  void Reserve(int count);
  std::string_view Name(int i) const;
  std::string_view Value(int i) const;
  void SetName(int i, std::string_view name);
  void SetValue(int i, std::string_view value);
  // The bytes its own text storage holds (entries read from a file are not copied): text replaced
  // over and over is given back, so this stays near the size of the live text.
  size_t BytesHeld() const { return written_ ? written_->store.BytesHeld() : 0; }

 private:
  friend class TFastMemIniFile;  // fills loaded sections with views into its text, and writes them out

  // Name and value side by side, so a write-out walks one array.
  struct TEntry {
    std::string_view name;
    std::string_view value;
  };
  // Whether the text lies in the store rather than in the file's text.
  bool Owned(std::string_view text) const;
  void Replace(std::string_view& field, std::string_view text);
  // Copies every entry that lies in the store into one fresh block and lets the old blocks go.
  void Compact();
  std::span<TEntry> Entries() { return {first_, count_}; }
  std::span<const TEntry> Entries() const { return {first_, count_}; }
  // The entries in own_, copied there first if they are borrowed.
  std::vector<TEntry>& Own();
  // Text given to the list is copied here.
  std::string_view Keep(std::string_view text);

  // The entries: while a section read from a file (or taken whole) has not grown, a range of the INI
  // object's array of every entry it read (so a load allocates nothing per section; the entries are borrowed
  // while first_ is not own_'s), else own_'s.
  TEntry* first_ = nullptr;
  size_t count_ = 0;
  std::vector<TEntry> own_;
  // The text the entries were read from (or copied into when taken whole), which the INI object keeps:
  // entries that lie in it are not the store's.
  const char* foreignBegin_ = nullptr;
  const char* foreignEnd_ = nullptr;
  // The store, with the bytes of it that belong to some entry and those that once did; made at the
  // first text given, so the many sections read from a file and never written stay small.
  struct TWritten {
    TIniTextStore store;
    size_t liveBytes = 0;
    size_t deadBytes = 0;
  };
  std::unique_ptr<TWritten> written_;
};

// The abstract base: typed readers and writers on top of ReadString and WriteString.
//
// Numbers and dates are written in one fixed form whatever the process locale, so a file reads back
// the same on every machine: floating-point values with "." (read with "." or ","), dates as
// YYYY-MM-DD, times as HH:MM:SS, a date-time as the date, and the time after a blank when it is not
// midnight. A value that does not convert gives the caller's default.
class TCustomFastIniFile {
 public:
  explicit TCustomFastIniFile(std::string fileName) : FileName(std::move(fileName)) {}
  virtual ~TCustomFastIniFile() = default;

  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const = 0;
  virtual void WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) = 0;
  virtual int ReadInteger(const std::string& section, const std::string& ident, int def) const;
  virtual void WriteInteger(const std::string& section, const std::string& ident, int value);
  virtual bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
  virtual void WriteBool(const std::string& section, const std::string& ident, bool value);
  virtual TDateTime ReadDate(const std::string& section, const std::string& ident, TDateTime def) const;
  virtual TDateTime ReadDateTime(const std::string& section, const std::string& ident, TDateTime def) const;
  virtual double ReadFloat(const std::string& section, const std::string& ident, double def) const;
  virtual TDateTime ReadTime(const std::string& section, const std::string& ident, TDateTime def) const;
  virtual void WriteDate(const std::string& section, const std::string& ident, TDateTime value);
  virtual void WriteDateTime(const std::string& section, const std::string& ident, TDateTime value);
  virtual void WriteFloat(const std::string& section, const std::string& ident, double value);
  virtual void WriteTime(const std::string& section, const std::string& ident, TDateTime value);
  // Fills Strings with the entry names of the section.
  virtual void ReadSection(const std::string& section, std::vector<std::string>& strings) const = 0;
  // Replaces Strings with all section names in list order.
  virtual void ReadSections(std::vector<std::string>& strings) const = 0;
  // Fills Strings with the section's lines in written form (name=value).
  virtual void ReadSectionValues(const std::string& section, std::vector<std::string>& strings) const = 0;
  // Writes the whole file, replacing the old one atomically.
  virtual void UpdateFile() = 0;
  // Writes a section's entries in their order, with the result of one WriteString per entry in that
  // order; Entries is left empty or as it was. A writer that fills whole sections (the project writer)
  // uses it so the in-memory file can take a new section whole instead of entry by entry.
  virtual void WriteSectionEntries(const std::string& section, TDualStrings&& entries);

  const std::string FileName;
};

class TFastMemIniFile : public TCustomFastIniFile {
 public:
  // Remembers the name and loads the file; a missing file or an empty name gives an empty INI.
  explicit TFastMemIniFile(const std::string& fileName);
  // Remembers the name but starts empty without reading the file: for a writer that replaces the whole
  // file, where reading the old content only to clear it would cost as much as the write.
  struct TStartEmpty {};
  TFastMemIniFile(const std::string& fileName, TStartEmpty);
  ~TFastMemIniFile() override;

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) const override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, std::vector<std::string>& strings) const override;
  void ReadSections(std::vector<std::string>& strings) const override;
  void ReadSectionValues(const std::string& section, std::vector<std::string>& strings) const override;
  void UpdateFile() override;
  // A section that does not exist yet takes the entries as they are, without a lookup per entry, when
  // they would be written so anyway: no line break or NUL anywhere, no "=" in a name, no name twice.
  void WriteSectionEntries(const std::string& section, TDualStrings&& entries) override;

  void Clear();
  bool ValueExists(const std::string& section, const std::string& ident) const;
  bool SectionExists(const std::string& section) const;
  // The entries of the first section of that name, or nullptr; valid until the next write or reload.
  const TDualStrings* SectionEntries(const std::string& section) const { return FindSection(section); }

  // Parses INI text as if it had been read from the file (replacing the content).
  void SetText(std::string_view text);
  // The bytes that UpdateFile writes.
  std::string GetText() const;

 private:
  TDualStrings* FindSection(std::string_view name) const;
  TDualStrings* AddSection(std::string_view name);
  // Adds a section whose list the object already keeps (in addedSections_ or takenSections_).
  TDualStrings* AddSection(std::string_view name, TDualStrings* entries);
  // A list of its own holding copies of the entries, its text and entries borrowed from the blocks of the
  // taken sections.
  TDualStrings* TakeCopy(const TDualStrings& entries);
  // Reads the file named by FileName (a missing file gives no sections).
  void LoadValues();
  // Takes Text (Size bytes) as the whole content: the sections read from it are views into it.
  void Parse(std::unique_ptr<char[]> text, size_t size);
  // The size of the text UpdateFile writes, and that text written from Out on (returns its end).
  size_t TextSize() const;
  char* WriteText(char* out) const;

  // The text last read or set, the sections read from it and all their entries (each section a range
  // of them), which point into it: one allocation each instead of several per section.
  std::unique_ptr<char[]> text_;
  std::unique_ptr<TDualStrings[]> loadedSections_;
  std::vector<TDualStrings::TEntry> loadedEntries_;
  // The sections added by writes since, and their names.
  std::vector<std::unique_ptr<TDualStrings>> addedSections_;
  TIniTextStore addedNames_;
  // The sections a writer handed over whole (WriteSectionEntries), copied into a few large blocks: their
  // lists, their entries and their text, which the lists borrow as loaded sections borrow the file's
  // text. A writer of thousands of sections so costs no allocation per section, and freeing them none.
  std::deque<TDualStrings> takenSections_;
  std::vector<std::unique_ptr<TDualStrings::TEntry[]>> takenEntryBlocks_;
  TDualStrings::TEntry* takenEntriesFree_ = nullptr;
  size_t takenEntriesLeft_ = 0;
  TIniTextStore takenText_;
  void ClearTaken();

  // Each section's name and entries, owned by the members above.
  using SectionList = std::vector<std::pair<std::string_view, TDualStrings*>>;
  // The first section named Name (duplicates keep file order), or the place where it would go, in the
  // sorted part of the list.
  SectionList::const_iterator LowerBound(std::string_view name) const;
  // Merges the sections added since the last merge into their sorted places (after any sections of the
  // same name). Every use of the list order calls it first.
  void MergeAdded() const;

  // Sorted up to sortedCount_; sections added by writes are appended behind and merged lazily. Added
  // sections never share a name with any other section (a write adds one only when none is found).
  mutable SectionList sections_;
  mutable size_t sortedCount_ = 0;
  // The added, not yet merged sections, found by the hash of their folded name in a flat table of
  // their indexes in sections_ plus one (0 marks a free slot): linear probing, a power-of-two size kept
  // at most half full; names are compared on lookup, so unequal names with one hash are told apart.
  // Flat, so adding a section allocates nothing of its own and clearing frees nothing per section. Each
  // slot keeps its name's hash too: a probe compares names only where the hashes agree, and growing the
  // table hashes no name again.
  struct TAddedSlot {
    uint64_t hash = 0;
    size_t entry = 0;
  };
  mutable std::vector<TAddedSlot> added_;
  mutable size_t addedCount_ = 0;
  // The sorted part's sections found by the hash of their folded name in the same kind of flat table,
  // built at the first lookup that needs it and dropped whenever the sorted part changes: readers ask for
  // sections in an order of their own (node 2 after node 1, where the list has node 10 between), and a
  // binary search per lookup compares a dozen names.
  mutable std::vector<size_t> sorted_;
  // The first section of the sorted part named Name, or npos.
  size_t FindSorted(std::string_view name) const;
  // The added section of that name, or npos.
  size_t FindAdded(std::string_view name) const;
  void InsertAdded(size_t index);
  void ClearAdded() const;
  // The section the last lookup found, with its name (lookups of one section come in runs).
  mutable const std::string_view* lastName_ = nullptr;
  mutable TDualStrings* lastSection_ = nullptr;
  // Where that section lies in the sorted part, or npos. Readers that go through a file in order ask
  // next for the section after it, which is then found without a search.
  mutable size_t lastSorted_ = static_cast<size_t>(-1);
};

// The conversions of ReadInteger, ReadBool and ReadFloat, for a caller that holds the value's text
// already (a reader walking a section's entries): the same results for the same text.
int IniTextToInteger(std::string_view text, int def);
bool IniTextToBool(std::string_view text, bool def);
double IniTextToFloat(std::string_view text, double def);
// The text WriteFloat writes for a value.
std::string IniFloatText(double value);

// The INI comparison rule for section and entry names: ASCII letters folded to one case,
// compared byte by byte in code order, a prefix sorting first. Negative, zero or positive.
// Letters fold to lower case, so the punctuation between the two ASCII alphabets ("[", "_" and the
// like) sorts before every letter. Bytes from 0x80 up (parts of UTF-8 sequences or code-page
// letters) are not folded and compare by their unsigned byte value, after all of ASCII.
int IniCompareNames(std::string_view a, std::string_view b);
// Equality under the same rule; cheaper than a full comparison for scans.
bool IniSameName(std::string_view a, std::string_view b);
// A hash under the same rule: names IniSameName finds equal hash alike. Every bit of it is mixed, so
// both the low bits and the high half may serve. Not stable between builds; never store it.
uint64_t IniFoldedNameHash(std::string_view name);
