#include "model/PropValueList.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "model/ModelHost.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"

namespace {

std::string AsciiLower(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TPropDescrList

size_t TPropDescrList::FoldedHash::operator()(std::string_view name) const noexcept {
  return static_cast<size_t>(IniFoldedNameHash(name));  // names equal without regard to ASCII case hash alike
}

bool TPropDescrList::FoldedEqual::operator()(const std::string& a, const std::string& b) const noexcept {
  return IniSameName(a, b);  // the same folding of ASCII capitals, a word at a time
}

uint64_t TPropDescrList::NextGeneration() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

TPropDescrList::TPropDescrList(const TPropDescrList* parent) : generation_(NextGeneration()) {
  if (!parent) return;
  for (const auto& [name, descr] : parent->items_)
    AddDescr(name, std::make_unique<TPropDescr>(*descr, *this));
}

TPropDescrList::~TPropDescrList() = default;

TPropDescr* TPropDescrList::Add(const std::string& name, uint8_t propType, bool needsExplicit,
                                const std::string& key, TPropDescr* propSwitch) {
  VL_ASSERT(!propSwitch || (propSwitch->PropType == TPropDescr::TypeSwitch && IndexOfDescr(propSwitch) >= 0),
            "Switch of property \"" + name + "\" is not a switch of its list");
  return AddDescr(name, std::make_unique<TPropDescr>(name, propType, needsExplicit, key, propSwitch));
}

TPropDescr* TPropDescrList::AddDescr(const std::string& name, std::unique_ptr<TPropDescr> descr) {
  VL_ASSERT(descr, "PropDescr \"" + name + "\" is missing");
  const std::string lowered = AsciiLower(name);
  VL_ASSERT(!index_.contains(lowered), "PropDescr \"" + name + "\" added twice");
  index_.emplace(lowered, GetCount());
  descr->ListIndex = GetCount();
  items_.emplace_back(name, std::move(descr));
  RebuildKeyTable();
  generation_ = NextGeneration();
  return items_.back().second.get();
}

void TPropDescrList::RebuildKeyTable() {
  size_t size = 16;
  while (size < items_.size() * 2) size *= 2;
  keyTable_.assign(size, TKeySlot{});
  const size_t mask = size - 1;
  for (size_t i = 0; i < items_.size(); ++i) {
    const size_t hash = FoldedHash{}(items_[i].second->Key);
    size_t slot = hash & mask;
    while (keyTable_[slot].index >= 0) slot = (slot + 1) & mask;
    keyTable_[slot] = {hash, static_cast<int>(i)};
  }
}

TPropDescr* TPropDescrList::AddSwitch(const std::string& name, bool defaultValue) {
  TPropDescr* descr = Add(name, TPropDescr::TypeSwitch, false, "", nullptr);
  descr->SetDefaultBool(defaultValue);
  return descr;
}

TPropDescr* TPropDescrList::AddString(const std::string& name, bool needsExplicit, const std::string& key,
                                      TPropDescr* propSwitch) {
  return Add(name, TPropDescr::TypeString, needsExplicit, key, propSwitch);
}

TPropDescr* TPropDescrList::AddInt(const std::string& name, bool needsExplicit, const std::string& key,
                                   TPropDescr* propSwitch) {
  return Add(name, TPropDescr::TypeInt, needsExplicit, key, propSwitch);
}

TPropDescr* TPropDescrList::AddBool(const std::string& name, bool needsExplicit, const std::string& key,
                                    TPropDescr* propSwitch) {
  return Add(name, TPropDescr::TypeBool, needsExplicit, key, propSwitch);
}

TPropDescr* TPropDescrList::AddColor(const std::string& name, bool needsExplicit, const std::string& key,
                                     TPropDescr* propSwitch) {
  return Add(name, TPropDescr::TypeColor, needsExplicit, key, propSwitch);
}

TPropDescr* TPropDescrList::AddFloat(const std::string& name, bool needsExplicit, const std::string& key,
                                     TPropDescr* propSwitch) {
  return Add(name, TPropDescr::TypeFloat, needsExplicit, key, propSwitch);
}

int TPropDescrList::IndexOf(const std::string& name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

void TPropDescrList::IndexesOfKey(std::string_view key, std::vector<int>& indexes) const {
  if (keyTable_.empty()) return;
  // Descriptors of one key hash alike, so all of them lie in the run of used slots the probe walks.
  const size_t mask = keyTable_.size() - 1;
  const size_t hash = FoldedHash{}(key);
  for (size_t slot = hash & mask; keyTable_[slot].index >= 0; slot = (slot + 1) & mask) {
    const TKeySlot& entry = keyTable_[slot];
    if (entry.hash == hash && IniSameName(items_[static_cast<size_t>(entry.index)].second->Key, key))
      indexes.push_back(entry.index);
  }
}

int TPropDescrList::IndexOfDescr(const TPropDescr* descr) const {
  if (!descr) return -1;
  // The descriptor knows its own slot.
  if (descr->ListIndex >= 0 && descr->ListIndex < GetCount() &&
      items_[descr->ListIndex].second.get() == descr)
    return descr->ListIndex;
  // The name normally leads straight to the descriptor; a descriptor renamed after it was added is found
  // by the scan.
  const int index = IndexOf(descr->Name);
  if (index >= 0 && items_[index].second.get() == descr) return index;
  for (int i = 0; i < GetCount(); ++i)
    if (items_[i].second.get() == descr) return i;
  return -1;
}

TPropDescr* TPropDescrList::ByName(const std::string& name) const {
  const int index = IndexOf(name);
  VL_ASSERT(index >= 0, "PropDescr \"" + name + "\" not found");
  TPropDescr* descr = items_[index].second.get();
  VL_ASSERT(descr->Name == name, "PropDescr \"" + name + "\" is named \"" + descr->Name + "\"");
  return descr;
}

void TPropDescrList::IndexOutOfRange(int index) {
  vl::AssertionFailed("PropDescr index " + std::to_string(index) + " out of range", __FILE__, __LINE__);
}

// ---------------------------------------------------------------------------------------------------------
// TPropValueList

TPropValueList::TPropValueList(const TPropValueList& other)
    : Modified(other.Modified), Descriptors(other.Descriptors), ParentList(other.ParentList) {
  values_.assign(other.values_.size(), nullptr);
  try {
    for (size_t i = 0; i < other.values_.size(); ++i)
      if (other.values_[i])
        values_[i] = new (StorageFor(static_cast<int>(i))) TPropValue(this, *other.values_[i]);
  } catch (...) {
    DestroyAll();  // the destructor does not run for a list whose construction failed
    throw;
  }
}

TPropValueList::~TPropValueList() {
  DestroyAll();
}

static_assert(sizeof(TPropValue) <= 64, "a value should fill at most one cache line");

void* TPropValueList::StorageFor(int index) {
  if (index >= covered_) {
    // Room for every descriptor slot at once: lists fill slot by slot, and a place per value would cost
    // an allocation per value. Left uninitialised: each place is constructed when its slot fills.
    const int end = std::max(index + 1, Descriptors ? Descriptors->GetCount() : 0);
    TBlock block{covered_, end - covered_,
                 std::unique_ptr<std::byte[]>(
                     new std::byte[sizeof(TPropValue) * static_cast<size_t>(end - covered_)])};
    if (!firstBlock_.bytes)
      firstBlock_ = std::move(block);
    else
      moreBlocks_.push_back(std::move(block));
    covered_ = end;
  }
  const auto place = [index](const TBlock& block) {
    return block.bytes.get() + sizeof(TPropValue) * static_cast<size_t>(index - block.first);
  };
  if (index < firstBlock_.first + firstBlock_.count) return place(firstBlock_);
  for (const TBlock& block : moreBlocks_)
    if (index < block.first + block.count) return place(block);
  VL_ASSERT(false, "Property slot " + std::to_string(index) + " has no place");
  return nullptr;
}

void TPropValueList::DestroySlot(int index) {
  TPropValue*& slot = values_[static_cast<size_t>(index)];
  if (!slot) return;
  slot->~TPropValue();
  slot = nullptr;
  filledFor_ = nullptr;
}

void TPropValueList::DestroyAll() {
  for (TPropValue*& slot : values_)
    if (slot) {
      slot->~TPropValue();
      slot = nullptr;
    }
  filledFor_ = nullptr;
}

TPropValue* TPropValueList::ValueByName(const std::string& name, bool allowMissing) {
  VL_ASSERT(Descriptors, "Property list without descriptors");
  const int index = Descriptors->IndexOf(name);
  if (index < 0) {
    VL_ASSERT(allowMissing, "Property \"" + name + "\" not found");
    return nullptr;
  }
  return ValueByIndex(index);
}

int TPropValueList::SlotOf(const char* name) const {
  return Descriptors ? Descriptors->IndexOf(name) : -1;
}

TPropValue* TPropValueList::ValueAtNamed(int slot, const char* name, size_t length) {
  if (Descriptors && slot >= 0 && slot < Descriptors->GetCount()) {
    const std::string& found = Descriptors->ByIndex(slot)->Name;
    if (found.size() == length && std::memcmp(found.data(), name, length) == 0) return ValueByIndex(slot);
  }
  return ValueByName(name);
}

TPropValue* TPropValueList::ValueByIndex(int index) {
  VL_ASSERT(Descriptors, "Property list without descriptors");
  VL_ASSERT(index >= 0 && index < Descriptors->GetCount(),
            "Property index " + std::to_string(index) + " out of range");
  if (index >= GetCount()) {
    // Room for every slot at the first growth: lists fill slot by slot, and regrowing the vector step by
    // step would cost several allocations per list. The slot count itself stays as small as it was.
    if (values_.capacity() == 0) values_.reserve(static_cast<size_t>(Descriptors->GetCount()));
    values_.resize(index + 1);
  }
  TPropValue*& slot = values_[static_cast<size_t>(index)];
  if (!slot) slot = new (StorageFor(index)) TPropValue(this, index);
  return slot;
}

TPropValue* TPropValueList::ExistingValue(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return values_[static_cast<size_t>(index)];
}

int TPropValueList::IndexOfValue(const TPropValue* value) const {
  VL_ASSERT(value, "No property value given");
  const int index = value->Index();
  return ExistingValue(index) == value ? index : -1;
}

TPropDescr* TPropValueList::DescrOfValue(const TPropValue* value) const {
  VL_ASSERT(Descriptors, "Property list without descriptors");
  return Descriptors->ByIndex(IndexOfValue(value));
}

void TPropValueList::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) {
  VL_ASSERT(Descriptors, "Property list without descriptors");
  struct LoadingScope {
    bool& flag;
    explicit LoadingScope(bool& f) : flag(f) { flag = true; }
    ~LoadingScope() { flag = false; }
  } scope(Loading);
  const bool projectLevel = nodeIndex == -1 && objectIndex == -1;
  const std::string nodeSection =
      projectLevel ? std::string() : TPropValue::SectionName(nodeIndex, objectIndex);
  if (projectLevel) {
    for (int i = 0; i < Descriptors->GetCount(); ++i) {
      const TPropDescr* descr = Descriptors->ByIndex(i);
      if (ini.ValueExists(descr->Section, descr->Key)) ValueByIndex(i)->LoadFromIni(ini, descr->Section);
    }
    return;
  }
  for (int i = 0; i < Descriptors->GetCount(); ++i) {
    const TPropDescr* descr = Descriptors->ByIndex(i);
    VL_ASSERT(descr->Section.empty(), "Property \"" + descr->Name + "\" has a section of its own");
  }
  // A node or object list reads one section: looked up once, and walked entry by entry (a section holds
  // a few of the list's many keys). The values are read in descriptor order, each once, from the first
  // entry of its key as a lookup by key would find it, without looking the key up again.
  const TDualStrings* entries = ini.SectionEntries(nodeSection);
  if (!entries) return;
  struct Found {
    int descr;
    int entry;
  };
  // Buffers kept between calls (a project loads tens of thousands of lists), taken out while in use so a
  // load that starts inside this one would only find them empty.
  static thread_local std::vector<Found> foundBuffer;
  std::vector<Found> found;
  found.swap(foundBuffer);
  found.clear();
  // The keys of the last sections read for a few descriptor lists, with the descriptors each key names:
  // the sections of one class mostly hold the same keys in the same order, so an entry whose name is byte
  // for byte the one at its place last time takes the same descriptors without a lookup.
  struct KeyMemo {
    uint64_t generation = 0;
    std::vector<std::pair<std::string, std::vector<int>>> keys;
  };
  static thread_local KeyMemo memos[4];
  static thread_local size_t nextMemo = 0;
  KeyMemo* memo = nullptr;
  for (KeyMemo& m : memos)
    if (m.generation == Descriptors->Generation()) memo = &m;
  if (!memo) {
    memo = &memos[nextMemo++ % std::size(memos)];
    memo->generation = Descriptors->Generation();
    memo->keys.clear();
  }
  for (int e = 0; e < entries->Count(); ++e) {
    const std::string_view name = entries->Name(e);
    if (static_cast<size_t>(e) >= memo->keys.size()) memo->keys.emplace_back();
    auto& [key, named] = memo->keys[static_cast<size_t>(e)];
    if (key != name || (key.empty() && named.empty())) {
      named.clear();
      Descriptors->IndexesOfKey(name, named);
      key.assign(name);
    }
    for (const int i : named) found.push_back({i, e});
  }
  // By descriptor, and within one by entry, so the first entry of a key comes first. Sections the
  // writer made come in descriptor order already.
  const auto before = [](const Found& a, const Found& b) {
    return a.descr != b.descr ? a.descr < b.descr : a.entry < b.entry;
  };
  if (!std::is_sorted(found.begin(), found.end(), before)) std::sort(found.begin(), found.end(), before);
  for (size_t k = 0; k < found.size(); ++k) {
    if (k > 0 && found[k].descr == found[k - 1].descr) continue;
    ValueByIndex(found[k].descr)->LoadFromText(entries->Value(found[k].entry));
  }
  found.swap(foundBuffer);
}

void TPropValueList::SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) {
  VL_ASSERT(Descriptors, "Property list without descriptors");
  const bool all = vl::Host() && vl::Host()->SaveAllProps();
  const int descriptorCount = Descriptors->GetCount();
  // Once made, those values stay until a slot is emptied: a list saved again (the same project saved
  // anew) skips the walk over every descriptor.
  if (all || filledFor_ != Descriptors || filledCount_ != descriptorCount) {
    for (int i = 0; i < descriptorCount; ++i)
      if (all || Descriptors->ByIndex(i)->AlwaysWrite) ValueByIndex(i);
    filledFor_ = Descriptors;
    filledCount_ = descriptorCount;
  }
  const bool projectLevel = nodeIndex == -1 && objectIndex == -1;
  if (projectLevel) {
    for (int i = 0; i < GetCount(); ++i) {
      const TPropValue* value = ValueByIndex(i);
      if (!value->IsInherited() && value->HasValue) value->SaveToIni(ini, nodeIndex, objectIndex);
    }
    return;
  }
  // A node or object section is written whole: gathered in order into a buffer kept between calls, then
  // handed over in a list of exactly their number, which the file keeps (a list sized for every slot
  // would hold room for the many values that are not written).
  static thread_local std::vector<std::pair<const std::string*, std::string>> gatheredBuffer;
  std::vector<std::pair<const std::string*, std::string>> gathered;
  gathered.swap(gatheredBuffer);
  gathered.clear();
  std::string text;
  for (int i = 0; i < GetCount(); ++i) {
    // Every slot up to the count gets its value object, as documented; most hold no own value, which
    // is the cheaper test and spares them the switch lookup.
    const TPropValue* value = values_[static_cast<size_t>(i)];
    if (!value) value = ValueByIndex(i);
    if (!value->HasValue) continue;
    const TPropDescr* descr = Descriptors->ByIndex(i);
    if (descr->NotStored || (descr->Switch && value->IsInherited())) continue;
    VL_ASSERT(descr->Section.empty(), "Property \"" + descr->Name + "\" has a section of its own");
    if (value->IniText(text)) gathered.emplace_back(&descr->Key, std::move(text));
  }
  TDualStrings entries;
  entries.Reserve(static_cast<int>(gathered.size()));
  for (auto& [key, value] : gathered) entries.Add(*key, std::move(value));
  gathered.swap(gatheredBuffer);
  ini.WriteSectionEntries(TPropValue::SectionName(nodeIndex, objectIndex), std::move(entries));
}

void TPropValueList::ClearUnsetValues() {
  for (int i = 0; i < GetCount(); ++i)
    if (values_[static_cast<size_t>(i)] && !values_[static_cast<size_t>(i)]->HasValue) DestroySlot(i);
}

void TPropValueList::AssignFrom(const TPropValueList& source) {
  VL_ASSERT(source.Descriptors, "Property list without descriptors");
  for (int i = 0; i < source.GetCount(); ++i) {
    // Read before the lookup below: when Source is this list, the lookup creates the slot.
    const TPropValue* sourceValue = source.ExistingValue(i);
    TPropValue* value = ValueByName(source.Descriptors->ByIndex(i)->Name, true);
    if (!value || value->GetDescr()->NoCopy) continue;
    if (!sourceValue)
      DestroySlot(value->Index());
    else
      value->AssignValue(*sourceValue);
  }
}

void TPropValueList::NotifyChanged() {
  // Only the lists of the editor's current project notify, so the notice needs no project: null stands
  // for the current one.
  if (vl::Host()) vl::Host()->ProjectChanged(nullptr);
}
