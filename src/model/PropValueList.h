#pragma once
// Descriptor lists name the persistent properties of one class of things; value lists hold one thing's
// values for them, inherit from a parent list, load from and save to INI sections and copy by name.
//
// Node index -1 with object index -1 addresses project-level values (each in its descriptor's Section);
// node i alone section "Nodes<i>", node i with object j section "Nodes<i> Object<j>".

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/PropValue.h"

class TFastMemIniFile;

// The ordered descriptors of one class; owns them. A descriptor's index here is the index of its value in
// every value list of the class. Names are unique and looked up without regard to ASCII case.
class TPropDescrList {
 public:
  // With a parent, every parent descriptor is copied in order, switches resolved by name in the new list.
  explicit TPropDescrList(const TPropDescrList* parent = nullptr);
  TPropDescrList(const TPropDescrList&) = delete;
  TPropDescrList& operator=(const TPropDescrList&) = delete;
  virtual ~TPropDescrList();

  // Creates and appends a descriptor; returns it. Key empty means key = name. The switch must be a
  // switch of this list; the name must be new to it.
  TPropDescr* Add(const std::string& name, uint8_t propType, bool needsExplicit, const std::string& key,
                  TPropDescr* propSwitch);
  // Appends Descr (taking ownership) under Name; returns it.
  TPropDescr* AddDescr(const std::string& name, std::unique_ptr<TPropDescr> descr);
  // A switch with the given default.
  TPropDescr* AddSwitch(const std::string& name, bool defaultValue);
  TPropDescr* AddString(const std::string& name, bool needsExplicit, const std::string& key = "",
                        TPropDescr* propSwitch = nullptr);
  TPropDescr* AddInt(const std::string& name, bool needsExplicit, const std::string& key = "",
                     TPropDescr* propSwitch = nullptr);
  TPropDescr* AddBool(const std::string& name, bool needsExplicit, const std::string& key = "",
                      TPropDescr* propSwitch = nullptr);
  TPropDescr* AddColor(const std::string& name, bool needsExplicit, const std::string& key = "",
                       TPropDescr* propSwitch = nullptr);
  TPropDescr* AddFloat(const std::string& name, bool needsExplicit, const std::string& key = "",
                       TPropDescr* propSwitch = nullptr);

  // Index of the name compared without regard to case, -1 when absent.
  int IndexOf(const std::string& name) const;
  // Every descriptor whose Key equals key without regard to ASCII case (the INI rule), appended to
  // indexes. A descriptor's Key is fixed once it is in the list.
  void IndexesOfKey(std::string_view key, std::vector<int>& indexes) const;
  int IndexOfDescr(const TPropDescr* descr) const;
  // The descriptor of exactly this name; an absent name, or one found only in another letter case,
  // fails an assertion.
  TPropDescr* ByName(const std::string& name) const;
  // Checked: an index out of range fails an assertion. Inline: it runs for every value read or written.
  TPropDescr* ByIndex(int index) const {
    if (index < 0 || index >= GetCount()) IndexOutOfRange(index);
    return items_[static_cast<size_t>(index)].second.get();
  }
  int GetCount() const { return static_cast<int>(items_.size()); }
  // A number no other list has had and this list had not before its last change (a descriptor added), so
  // what was found in a list can be remembered under it.
  uint64_t Generation() const { return generation_; }

 private:
  [[noreturn]] static void IndexOutOfRange(int index);

  uint64_t generation_;
  static uint64_t NextGeneration();

  std::vector<std::pair<std::string, std::unique_ptr<TPropDescr>>> items_;
  // Hash and equality of names without regard to ASCII case, so lookups need no lowered copy.
  struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept;
  };
  struct FoldedEqual {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const noexcept;
  };
  std::unordered_map<std::string, int, FoldedHash, FoldedEqual> index_;  // ASCII-lowered name -> index
  // Keys to indexes, for reading a section entry by entry (project-level keys of several sections may
  // share a name, hence several indexes per key): a flat table probed linearly, at most half full, each
  // slot holding a descriptor index (-1: free) and its key's folded hash, so a probe compares keys only
  // where the hashes agree. Rebuilt whole when a descriptor is added (lists are built once, at start).
  struct TKeySlot {
    size_t hash = 0;
    int index = -1;
  };
  std::vector<TKeySlot> keyTable_;
  void RebuildKeyTable();
};

// A property name written in the code, as a template argument (Value<"Left">()): each such name gets a
// slot remembered of its own, so code that reads and writes named properties needs no name search.
template <size_t N>
struct TPropName {
  consteval TPropName(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) Text[i] = text[i];
  }
  char Text[N];
};

// One thing's values, one slot per descriptor index (created lazily; the slot count may be smaller than
// the descriptor count). Owns its values; shares its descriptor list and parent list. A value stays at
// its address until its slot is emptied or the list is freed.
class TPropValueList {
 public:
  // Empty; the owner sets Descriptors and ParentList afterwards.
  TPropValueList() = default;
  // Every slot copied (an empty slot stays empty) with this list as the values' owner; Descriptors,
  // ParentList and Modified taken over; Loading and NotifyChanges start false.
  TPropValueList(const TPropValueList& other);
  TPropValueList& operator=(const TPropValueList&) = delete;
  virtual ~TPropValueList();

  // The value of the property named Name (any letter case), created on demand. An unknown name fails
  // an assertion, or gives nullptr when allowMissing is set.
  TPropValue* ValueByName(const std::string& name, bool allowMissing = false);
  // ValueByName for a name written in the code. The name's slot is looked up once, in the first list
  // asked, and used again wherever this list's descriptor at that slot has exactly that name: the lists
  // of derived classes copy their parent's descriptors in order, so an inherited name keeps its slot.
  // Anywhere else (another family of lists, another letter case) it falls back to ValueByName.
  template <TPropName Name>
  TPropValue* Value() {
    static const int remembered = SlotOf(Name.Text);
    constexpr size_t length = sizeof(Name.Text) - 1;
    // Inline for a value that exists already (the name compared against a literal of known length);
    // everything else goes the checked way.
    if (remembered >= 0 && remembered < GetCount() && Descriptors && remembered < Descriptors->GetCount())
      if (TPropValue* value = values_[static_cast<size_t>(remembered)]) {
        const std::string& found = Descriptors->ByIndex(remembered)->Name;
        if (found.size() == length && std::memcmp(found.data(), Name.Text, length) == 0) return value;
      }
    return ValueAtNamed(remembered, Name.Text, length);
  }
  // The effective value of a named integer or Boolean property, read without making its value where
  // none is needed: an empty slot whose descriptor has a default and no switch shows that default.
  // Otherwise as Value<Name>()->GetInt() or ->GetBool(), assertions included.
  template <TPropName Name>
  int32_t IntOf() {
    static const int remembered = SlotOf(Name.Text);
    if (const TPropDescr* descr = UnsetWithDefault(remembered, Name.Text, sizeof(Name.Text) - 1);
        descr && descr->PropType == TPropDescr::TypeInt)
      return descr->DefaultInt;
    return Value<Name>()->GetInt();
  }
  template <TPropName Name>
  bool BoolOf() {
    static const int remembered = SlotOf(Name.Text);
    if (const TPropDescr* descr = UnsetWithDefault(remembered, Name.Text, sizeof(Name.Text) - 1);
        descr && descr->PropType == TPropDescr::TypeBool)
      return descr->DefaultBool;
    return Value<Name>()->GetBool();
  }
  // The value in slot Index, created on demand (empty slots are appended up to it). Index must be a
  // descriptor index.
  TPropValue* ValueByIndex(int index);
  // The slot index of Value, -1 when it is not in this list.
  int IndexOfValue(const TPropValue* value) const;
  TPropDescr* DescrOfValue(const TPropValue* value) const;
  // The slot count.
  int GetCount() const { return static_cast<int>(values_.size()); }
  // The value in slot Index without creating it: nullptr for an empty slot or an index past the slots.
  TPropValue* ExistingValue(int index) const;

  // Reads every descriptor whose key exists in its section; absent keys leave their values alone. While
  // it runs, setters leave inherit switches alone.
  void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex);
  // Writes, in descriptor order, every value that holds an own value and is not inherited (with the
  // value's own skip rules). Afterwards every slot up to the slot count holds a value object: at least
  // one per AlwaysWrite descriptor, and one per descriptor when the host's SaveAllProps is on.
  void SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex);
  // Frees every value without own value.
  void ClearUnsetValues();
  // Copies Source's values by name: an empty source slot empties this list's slot of that name, an
  // inherited source value changes nothing, NoCopy properties and names this list lacks are skipped.
  void AssignFrom(const TPropValueList& source);

  bool IsModified() const { return Modified; }
  // Stores the flag; a notifying list sends the project-changed notice (through the model host, when one
  // is installed) for true and false alike. Inline: every setter calls it.
  void SetModified(bool flag) {
    Modified = flag;
    if (NotifyChanges) NotifyChanged();
  }

  bool Modified = false;
  // The class's descriptor list; not owned.
  TPropDescrList* Descriptors = nullptr;
  // The list from which values inherit; not owned.
  TPropValueList* ParentList = nullptr;
  bool Loading = false;
  bool NotifyChanges = false;

 private:
  // The project-changed notice of SetModified.
  void NotifyChanged();
  // The descriptor at the slot when it is named exactly name, its slot holds no value, and it has a
  // default and no switch (so an empty value there would show the default); else nullptr.
  const TPropDescr* UnsetWithDefault(int slot, const char* name, size_t length) const {
    if (slot < 0 || !Descriptors || slot >= Descriptors->GetCount()) return nullptr;
    if (slot < GetCount() && values_[static_cast<size_t>(slot)]) return nullptr;
    const TPropDescr* descr = Descriptors->ByIndex(slot);
    if (descr->Switch || !descr->HasDefault || descr->Name.size() != length ||
        std::memcmp(descr->Name.data(), name, length) != 0)
      return nullptr;
    return descr;
  }
  // The slot of the name in the descriptors, -1 when absent (or without descriptors).
  int SlotOf(const char* name) const;
  // The value in the slot when the descriptor there is named exactly name, else ValueByName (name).
  TPropValue* ValueAtNamed(int slot, const char* name, size_t length);

  // A place for the value of slot Index: in a block when one covers it, else a new block is made for
  // every descriptor slot not yet covered (at least up to Index).
  void* StorageFor(int index);
  // Makes the slot empty, ending its value's life in its block.
  void DestroySlot(int index);
  void DestroyAll();

  // The slot table: the value in each slot, nullptr for an empty one. The values live in blocks of raw
  // storage that this list owns, one place per descriptor slot, so a list of many values costs one
  // allocation rather than one per value, and a value keeps its address as long as its slot holds it.
  // A list normally has one block, sized to its descriptors at the first growth; a second appears only
  // when its descriptor list grows or is replaced by a longer one after that.
  std::vector<TPropValue*> values_;
  struct TBlock {
    int first = 0;
    int count = 0;
    std::unique_ptr<std::byte[]> bytes;
  };
  TBlock firstBlock_;
  std::vector<TBlock> moreBlocks_;
  int covered_ = 0;  // slots [0, covered_) have a place in a block
  // The descriptor list (and its length) for which the last save made the value of every AlwaysWrite
  // descriptor; reset whenever a slot is emptied.
  const TPropDescrList* filledFor_ = nullptr;
  int filledCount_ = 0;
};
