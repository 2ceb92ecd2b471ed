#pragma once
// Typed property descriptors and values: every persistent setting of a project, a node, a frame object
// and the defaults is one TPropValue in a TPropValueList, described by the TPropDescr at the same index
// of the list's TPropDescrList. A value without an own value, or whose inherit switch is on, takes its
// effective value from the value of the same name in the list's parent list.
//
// Misuse (a type mismatch, a missing default, an unknown property) is a programming error and fails an
// always-on assertion (EAssertionFailed). Values read from files are never errors: an unreadable number
// becomes an own value of -1 (-1.0 for floats), a Boolean that is not a number reads as false.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class TCustomFastIniFile;
class TPropDescrList;
class TPropValueList;

// One property of a class of things: its name, INI key, type, storage rules, default and switch.
class TPropDescr {
 public:
  // Property types (one byte; the set is closed).
  static constexpr uint8_t TypeSwitch = 0;  // an inherit switch governing other properties of the list
  static constexpr uint8_t TypeString = 1;
  static constexpr uint8_t TypeInt = 2;
  static constexpr uint8_t TypeBool = 3;
  static constexpr uint8_t TypeColor = 4;  // 0x00BBGGRR: red in the low byte
  static constexpr uint8_t TypeFloat = 5;

  // Key empty means key = name. Unless needsExplicit is set, the zero default of the type is set at
  // once (an inherit switch gets none: its list gives it one). A type outside 0 to 5 fails an assertion.
  TPropDescr(const std::string& name, uint8_t propType, bool needsExplicit, const std::string& key,
             TPropDescr* propSwitch);
  // Copies every field of Other; its switch is looked up by name in Target, so a copied list refers to
  // its own switches (the switch must already be there).
  TPropDescr(const TPropDescr& other, const TPropDescrList& target);
  TPropDescr(const TPropDescr&) = delete;
  TPropDescr& operator=(const TPropDescr&) = delete;

  // Each stores the default and sets HasDefault; a descriptor of another type fails an assertion whose
  // message is the descriptor's name. SetDefaultBool serves Booleans and switches.
  void SetDefaultBool(bool value);
  void SetDefaultString(const std::string& value);
  void SetDefaultInt(int32_t value);
  void SetDefaultColor(int32_t value);
  void SetDefaultFloat(double value);

  // The stored defaults, after CheckDefault.
  bool GetDefaultBool() const;
  const std::string& GetDefaultString() const;
  int32_t GetDefaultInt() const;
  int32_t GetDefaultColor() const;
  double GetDefaultFloat() const;

  // Fails an assertion when the descriptor needs an explicit default and has none.
  void CheckDefault() const;

  // With both indexes -1 the descriptor's Section (a project-level value); otherwise the node or object
  // section, and then the descriptor must have no Section of its own.
  std::string GetSectionName(int nodeIndex, int objectIndex) const;

  std::string Name;
  std::string Key;
  uint8_t PropType = TypeString;
  bool NeedsExplicit = false;
  std::string Section;
  bool NotStored = false;
  bool AlwaysWrite = false;
  bool NoCopy = false;
  // The inherit switch of this property: a type-0 descriptor of the same list, not owned.
  TPropDescr* Switch = nullptr;
  bool HasDefault = false;
  std::string DefaultString;
  int32_t DefaultInt = 0;
  bool DefaultBool = false;
  int32_t DefaultColor = 0;
  double DefaultFloat = 0.0;
  // The descriptor's index in the list that owns it (set when it is added), -1 before.
  int ListIndex = -1;
};

// An empty base of persistent property values.
class TSuperPersistentProperty {};

// A value's effective value for the property pages: Boolean for switches and Booleans, string,
// integer for integers and colours, double for floats.
using TPropVariant = std::variant<bool, std::string, int32_t, double>;

// One property's value in its owner list. It finds its descriptor at its own index in the owner's
// descriptor list. Created and freed by the list only.
class TPropValue : public TSuperPersistentProperty {
 public:
  // An empty value (no own value) in slot Index of Owner.
  TPropValue(TPropValueList* owner, int index);
  // A copy of Other's own value (HasValue, StrValue, Value) held by NewOwner in the same slot.
  TPropValue(TPropValueList* newOwner, const TPropValue& other);
  TPropValue(const TPropValue&) = delete;
  TPropValue& operator=(const TPropValue&) = delete;

  // The effective value: the parent's when inherited, else the own value, else the default, else (for a
  // switched property without default) the parent's. Each but GetBool first asserts the type; GetBool
  // serves Booleans and switches.
  bool GetBool() const;
  std::string GetString() const;
  int32_t GetInt() const;
  int32_t GetColor() const;
  double GetFloat() const;

  // Store an own value after asserting the type. The owner list is marked modified unless an equal own
  // value was already held (floats compare exactly, strings case-sensitively). Outside loading, setting a
  // switched property turns its switch off (SwitchOff).
  void SetBool(bool value);
  void SetString(const std::string& value);
  void SetInt(int32_t value);
  void SetColor(int32_t value);
  void SetFloat(double value);

  // Stores HasValue; true on a switched property turns the switch off unless the owner is loading.
  void SetHasValue(bool flag);
  // Makes the value follow its parent again: a switch is turned on; a switched property turns its switch
  // on and drops its own value; a property without switch fails an assertion unless allowWithoutSwitch.
  void SetInherited(bool allowWithoutSwitch = false);
  // On a switch: turns it off and, when the owner has a parent list, freezes every member of its group
  // that holds no own value at the value it shows now.
  void SwitchOff();
  bool GetSwitchState() const;
  // Makes the effective value the own value (not for switches).
  void Materialize();
  // The value of the same name in the owner's parent list (created there on demand).
  TPropValue* ParentValue() const;
  // The value of this property's switch in the owner list (created on demand), or nullptr.
  TPropValue* SwitchValue() const;
  // True when the descriptor has a switch and that switch is on.
  bool IsInherited() const;
  void MarkModified();
  const std::string& GetName() const;
  uint8_t GetType() const;
  TPropDescr* GetDescr() const;

  // Unless Source is inherited, its effective value becomes this value's own value (through the setter
  // of this value's type); an inherited source changes nothing.
  void AssignValue(const TPropValue& source);

  // "Nodes<node>" or "Nodes<node> Object<object>"; node -1 gives "Nodes0" whatever the object index.
  static std::string SectionName(int nodeIndex, int objectIndex);

  // Reads the value from the descriptor's key in Section (the list calls it only when the key exists).
  void LoadFromIni(const TCustomFastIniFile& ini, const std::string& section);
  // The same from the text of the entry, found by the caller.
  void LoadFromText(std::string_view text);
  // Writes the own value under the descriptor's key, unless the descriptor is NotStored or the value
  // merely repeats its default (neither AlwaysWrite nor switched). The value must hold an own value.
  void SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) const;
  // The text the value is written as under its descriptor's key; false when it is not written (NotStored,
  // or a value that merely repeats its default). The value must hold an own value.
  bool IniText(std::string& text) const;
  // The same with the node or object section already named (used only when the descriptor has no Section
  // of its own and a node index is given).
  void SaveToIniSection(TCustomFastIniFile& ini, const std::string& nodeSection, int nodeIndex,
                        int objectIndex) const;

  TPropVariant ToVariant() const;

  int Index() const { return index_; }

 private:
  // First, beside HasValue, so a value fills one 64-byte cache line: a project holds hundreds of
  // thousands of values, and loading and saving walk them.
  int index_;

 public:
  bool HasValue = false;
  std::string StrValue;
  // The own value of the non-string types; each type uses only its own member.
  struct TValueSlot {
    bool Bool = false;
    int32_t Int = 0;
    double Float = 0.0;
  } Value;
  // The list that holds the value; not owned.
  TPropValueList* const Owner;

 private:
  void AssertType(uint8_t type) const;
};

namespace vl {

// The INI form of a string property: its lines (split at CR LF, CR or LF) as comma text, quoted where
// a line holds a control character, blank, double quote or comma, the whole wrapped in one more pair of
// double quotes. The empty string gives the empty text. The result never holds CR, LF or NUL: a text
// ends at its first NUL byte.
std::string EncodePropString(const std::string& text);
// Reads the INI form back. Any text EncodePropString wrote decodes to its lines joined with CR LF (so a
// text whose line breaks are CR LF and which does not end in one comes back byte for byte). A hand-written
// text that does not begin with a double quote reads as itself as long as it holds no double quote.
// Reading stops at the first NUL byte.
std::string DecodePropString(std::string_view written);

}  // namespace vl
