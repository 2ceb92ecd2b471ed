#include "model/PropValue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "model/PropValueList.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"

// ---------------------------------------------------------------------------------------------------------
// TPropDescr

TPropDescr::TPropDescr(const std::string& name, uint8_t propType, bool needsExplicit, const std::string& key,
                       TPropDescr* propSwitch)
    : Name(name),
      Key(key.empty() ? name : key),
      PropType(propType),
      NeedsExplicit(needsExplicit),
      Switch(propSwitch) {
  VL_ASSERT(propType <= TypeFloat, name);
  if (needsExplicit) return;
  switch (propType) {
    case TypeString:
      SetDefaultString("");
      break;
    case TypeInt:
      SetDefaultInt(0);
      break;
    case TypeBool:
      SetDefaultBool(false);
      break;
    case TypeColor:
      SetDefaultColor(0);
      break;
    case TypeFloat:
      SetDefaultFloat(0.0);
      break;
    default:
      break;  // a switch gets its default from AddSwitch
  }
}

TPropDescr::TPropDescr(const TPropDescr& other, const TPropDescrList& target)
    : Name(other.Name),
      Key(other.Key),
      PropType(other.PropType),
      NeedsExplicit(other.NeedsExplicit),
      Section(other.Section),
      NotStored(other.NotStored),
      AlwaysWrite(other.AlwaysWrite),
      NoCopy(other.NoCopy),
      Switch(other.Switch ? target.ByName(other.Switch->Name) : nullptr),
      HasDefault(other.HasDefault),
      DefaultString(other.DefaultString),
      DefaultInt(other.DefaultInt),
      DefaultBool(other.DefaultBool),
      DefaultColor(other.DefaultColor),
      DefaultFloat(other.DefaultFloat) {}

void TPropDescr::SetDefaultBool(bool value) {
  VL_ASSERT(PropType == TypeSwitch || PropType == TypeBool, Name);
  DefaultBool = value;
  HasDefault = true;
}

void TPropDescr::SetDefaultString(const std::string& value) {
  VL_ASSERT(PropType == TypeString, Name);
  DefaultString = value;
  HasDefault = true;
}

void TPropDescr::SetDefaultInt(int32_t value) {
  VL_ASSERT(PropType == TypeInt, Name);
  DefaultInt = value;
  HasDefault = true;
}

void TPropDescr::SetDefaultColor(int32_t value) {
  VL_ASSERT(PropType == TypeColor, Name);
  DefaultColor = value;
  HasDefault = true;
}

void TPropDescr::SetDefaultFloat(double value) {
  VL_ASSERT(PropType == TypeFloat, Name);
  DefaultFloat = value;
  HasDefault = true;
}

bool TPropDescr::GetDefaultBool() const {
  CheckDefault();
  return DefaultBool;
}

const std::string& TPropDescr::GetDefaultString() const {
  CheckDefault();
  return DefaultString;
}

int32_t TPropDescr::GetDefaultInt() const {
  CheckDefault();
  return DefaultInt;
}

int32_t TPropDescr::GetDefaultColor() const {
  CheckDefault();
  return DefaultColor;
}

double TPropDescr::GetDefaultFloat() const {
  CheckDefault();
  return DefaultFloat;
}

void TPropDescr::CheckDefault() const {
  VL_ASSERT(!NeedsExplicit || HasDefault, "Property description \"" + Name + "\". No default value set");
}

std::string TPropDescr::GetSectionName(int nodeIndex, int objectIndex) const {
  if (nodeIndex == -1 && objectIndex == -1) return Section;
  VL_ASSERT(Section.empty(), "Property \"" + Name + "\" has a section of its own");
  return TPropValue::SectionName(nodeIndex, objectIndex);
}

// ---------------------------------------------------------------------------------------------------------
// TPropValue

TPropValue::TPropValue(TPropValueList* owner, int index) : index_(index), Owner(owner) {}

TPropValue::TPropValue(TPropValueList* newOwner, const TPropValue& other)
    : index_(other.index_),
      HasValue(other.HasValue),
      StrValue(other.StrValue),
      Value(other.Value),
      Owner(newOwner) {}

TPropDescr* TPropValue::GetDescr() const {
  return Owner->Descriptors->ByIndex(index_);
}

namespace {

// GetDescr without a call: the getters, setters and the writer ask for the descriptor several times per
// value, and a project holds hundreds of thousands of values.
inline TPropDescr* DescrOf(const TPropValue* value) {
  return value->Owner->Descriptors->ByIndex(value->Index());
}

}  // namespace

const std::string& TPropValue::GetName() const {
  return DescrOf(this)->Name;
}

uint8_t TPropValue::GetType() const {
  return DescrOf(this)->PropType;
}

void TPropValue::AssertType(uint8_t type) const {
  const TPropDescr* descr = DescrOf(this);
  VL_ASSERT(descr->PropType == type, descr->Name);
}

TPropValue* TPropValue::SwitchValue() const {
  const TPropDescr* descr = DescrOf(this);
  if (!descr->Switch) return nullptr;
  const int index = Owner->Descriptors->IndexOfDescr(descr->Switch);
  VL_ASSERT(index >= 0, "Switch of property \"" + descr->Name + "\" is not in its list");
  return Owner->ValueByIndex(index);
}

bool TPropValue::IsInherited() const {
  const TPropValue* switchValue = SwitchValue();
  return switchValue && switchValue->GetBool();
}

namespace {

bool SameAsciiName(const std::string& a, const std::string& b) {
  return IniSameName(a, b);
}

}  // namespace

TPropValue* TPropValue::ParentValue() const {
  TPropValueList* parent = Owner->ParentList;
  VL_ASSERT(parent, "Property \"" + GetName() + "\" has no parent list to inherit from");
  // The parent's descriptor list is mostly this one or a copy in the same order: the same slot holds
  // the same name (names are unique regardless of case, so the name lookup would find that slot).
  const TPropDescrList* parentDescrs = parent->Descriptors;
  if (parentDescrs && index_ < parentDescrs->GetCount()) {
    if (parentDescrs == Owner->Descriptors) return parent->ValueByIndex(index_);
    if (SameAsciiName(parentDescrs->ByIndex(index_)->Name, GetName())) return parent->ValueByIndex(index_);
  }
  return parent->ValueByName(GetName());
}

// Resolution shared by the typed getters: the value whose own value or descriptor default is the effective
// value. The parent chain is followed iteratively; a chain longer than any real one (project defaults,
// project, node, object) can only be a cycle of parent lists.
namespace {

enum class Source { Own, Default };

struct Resolved {
  const TPropValue* value;
  Source source;
};

constexpr int kMaxParentDepth = 64;

const TPropValue* StepToParent(const TPropValue* value, int& depth) {
  const TPropValue* parent = value->ParentValue();
  VL_ASSERT(++depth <= kMaxParentDepth, "Property \"" + value->GetName() + "\": parent lists form a cycle");
  VL_ASSERT(parent->GetType() == value->GetType(),
            "Property \"" + value->GetName() + "\" has another type in the parent list");
  return parent;
}

Resolved Resolve(const TPropValue* value) {
  int depth = 0;
  for (;;) {
    if (value->IsInherited()) {
      value = StepToParent(value, depth);
      continue;
    }
    if (value->HasValue) return {value, Source::Own};
    const TPropDescr* descr = DescrOf(value);
    if (descr->HasDefault) return {value, Source::Default};
    VL_ASSERT(descr->Switch, "Property \"" + descr->Name + "\" has neither value, default nor switch");
    value = StepToParent(value, depth);
  }
}

}  // namespace

bool TPropValue::GetBool() const {
  const TPropDescr* descr = DescrOf(this);
  VL_ASSERT(descr->PropType == TPropDescr::TypeSwitch || descr->PropType == TPropDescr::TypeBool,
            descr->Name);
  const Resolved r = Resolve(this);
  return r.source == Source::Own ? r.value->Value.Bool : DescrOf(r.value)->GetDefaultBool();
}

std::string TPropValue::GetString() const {
  AssertType(TPropDescr::TypeString);
  const Resolved r = Resolve(this);
  return r.source == Source::Own ? r.value->StrValue : DescrOf(r.value)->GetDefaultString();
}

int32_t TPropValue::GetInt() const {
  AssertType(TPropDescr::TypeInt);
  const Resolved r = Resolve(this);
  return r.source == Source::Own ? r.value->Value.Int : DescrOf(r.value)->GetDefaultInt();
}

int32_t TPropValue::GetColor() const {
  AssertType(TPropDescr::TypeColor);
  const Resolved r = Resolve(this);
  return r.source == Source::Own ? r.value->Value.Int : DescrOf(r.value)->GetDefaultColor();
}

double TPropValue::GetFloat() const {
  AssertType(TPropDescr::TypeFloat);
  const Resolved r = Resolve(this);
  return r.source == Source::Own ? r.value->Value.Float : DescrOf(r.value)->GetDefaultFloat();
}

void TPropValue::MarkModified() {
  Owner->SetModified(true);
}

void TPropValue::SetBool(bool value) {
  const TPropDescr* descr = DescrOf(this);
  VL_ASSERT(descr->PropType == TPropDescr::TypeSwitch || descr->PropType == TPropDescr::TypeBool,
            descr->Name);
  if (!HasValue || Value.Bool != value) MarkModified();
  Value.Bool = value;
  SetHasValue(true);
}

void TPropValue::SetString(const std::string& value) {
  AssertType(TPropDescr::TypeString);
  if (!HasValue || StrValue != value) MarkModified();
  StrValue = value;
  SetHasValue(true);
}

void TPropValue::SetInt(int32_t value) {
  AssertType(TPropDescr::TypeInt);
  if (!HasValue || Value.Int != value) MarkModified();
  Value.Int = value;
  SetHasValue(true);
}

void TPropValue::SetColor(int32_t value) {
  AssertType(TPropDescr::TypeColor);
  if (!HasValue || Value.Int != value) MarkModified();
  Value.Int = value;
  SetHasValue(true);
}

void TPropValue::SetFloat(double value) {
  AssertType(TPropDescr::TypeFloat);
  if (!HasValue || Value.Float != value) MarkModified();
  Value.Float = value;
  SetHasValue(true);
}

void TPropValue::SetHasValue(bool flag) {
  HasValue = flag;
  if (!flag || Owner->Loading) return;
  if (TPropValue* switchValue = SwitchValue()) switchValue->SwitchOff();
}

void TPropValue::SwitchOff() {
  const TPropDescr* descr = DescrOf(this);
  VL_ASSERT(descr->PropType == TPropDescr::TypeSwitch, descr->Name);
  SetBool(false);
  if (!Owner->ParentList) return;
  const TPropDescrList& descriptors = *Owner->Descriptors;
  for (int i = 0; i < descriptors.GetCount(); ++i) {
    if (descriptors.ByIndex(i)->Switch != descr) continue;
    TPropValue* member = Owner->ValueByIndex(i);
    if (!member->HasValue) member->Materialize();
  }
}

bool TPropValue::GetSwitchState() const {
  AssertType(TPropDescr::TypeSwitch);
  return GetBool();
}

void TPropValue::Materialize() {
  switch (GetType()) {
    case TPropDescr::TypeString:
      SetString(GetString());
      break;
    case TPropDescr::TypeInt:
      SetInt(GetInt());
      break;
    case TPropDescr::TypeBool:
      SetBool(GetBool());
      break;
    case TPropDescr::TypeColor:
      SetColor(GetColor());
      break;
    case TPropDescr::TypeFloat:
      SetFloat(GetFloat());
      break;
    default:
      VL_ASSERT(false, "Switch \"" + GetName() + "\" cannot be materialised");
  }
}

void TPropValue::SetInherited(bool allowWithoutSwitch) {
  const TPropDescr* descr = DescrOf(this);
  if (descr->PropType == TPropDescr::TypeSwitch) {
    SetBool(true);
    return;
  }
  if (TPropValue* switchValue = SwitchValue()) {
    switchValue->SetInherited(allowWithoutSwitch);
    HasValue = false;
    return;
  }
  VL_ASSERT(allowWithoutSwitch, "Property \"" + descr->Name + "\" has no switch to inherit through");
}

void TPropValue::AssignValue(const TPropValue& source) {
  if (source.IsInherited()) return;
  switch (GetType()) {
    case TPropDescr::TypeSwitch:
    case TPropDescr::TypeBool:
      SetBool(source.GetBool());
      break;
    case TPropDescr::TypeString:
      SetString(source.GetString());
      break;
    case TPropDescr::TypeInt:
      SetInt(source.GetInt());
      break;
    case TPropDescr::TypeColor:
      SetColor(source.GetColor());
      break;
    case TPropDescr::TypeFloat:
      SetFloat(source.GetFloat());
      break;
    default:
      VL_ASSERT(false, GetName());
  }
}

std::string TPropValue::SectionName(int nodeIndex, int objectIndex) {
  if (nodeIndex == -1) return "Nodes0";
  // Built in place: loading and saving a project name every node and object section several times.
  char buffer[48];
  char* const end = buffer + sizeof(buffer);
  std::memcpy(buffer, "Nodes", 5);
  char* out = std::to_chars(buffer + 5, end, nodeIndex).ptr;
  // Two ints and the words fit 48 bytes with room to spare; the explicit room check lets the compiler
  // see that too.
  constexpr std::ptrdiff_t kObjectPart = 7 + 11;
  if (objectIndex != -1 && end - out >= kObjectPart) {
    std::memcpy(out, " Object", 7);
    out = std::to_chars(out + 7, end, objectIndex).ptr;
  }
  return std::string(buffer, out);
}

void TPropValue::LoadFromIni(const TCustomFastIniFile& ini, const std::string& section) {
  LoadFromText(ini.ReadString(section, DescrOf(this)->Key, ""));
}

void TPropValue::LoadFromText(std::string_view text) {
  const TPropDescr* descr = DescrOf(this);
  switch (descr->PropType) {
    case TPropDescr::TypeSwitch:
    case TPropDescr::TypeBool:
      SetBool(IniTextToBool(text, false));
      break;
    case TPropDescr::TypeString:
      SetString(vl::DecodePropString(text));
      break;
    case TPropDescr::TypeInt:
      SetInt(IniTextToInteger(text, -1));
      break;
    case TPropDescr::TypeColor:
      SetColor(IniTextToInteger(text, -1));
      break;
    case TPropDescr::TypeFloat:
      SetFloat(IniTextToFloat(text, -1.0));
      break;
    default:
      VL_ASSERT(false, descr->Name);
  }
}

void TPropValue::SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) const {
  const TPropDescr* descr = DescrOf(this);
  if (descr->NotStored) return;
  VL_ASSERT(HasValue, "Property \"" + descr->Name + "\" has no value to write");
  SaveToIniSection(ini, descr->GetSectionName(nodeIndex, objectIndex), nodeIndex, objectIndex);
}

void TPropValue::SaveToIniSection(TCustomFastIniFile& ini, const std::string& section, int nodeIndex,
                                  int objectIndex) const {
  const TPropDescr* descr = DescrOf(this);
  if (descr->NotStored) return;
  VL_ASSERT(HasValue, "Property \"" + descr->Name + "\" has no value to write");
  if (nodeIndex == -1 && objectIndex == -1)
    VL_ASSERT(section == descr->Section, descr->Name);
  else
    VL_ASSERT(descr->Section.empty(), "Property \"" + descr->Name + "\" has a section of its own");
  std::string text;
  if (IniText(text)) ini.WriteString(section, descr->Key, text);
}

bool TPropValue::IniText(std::string& text) const {
  const TPropDescr* descr = DescrOf(this);
  if (descr->NotStored) return false;
  VL_ASSERT(HasValue, "Property \"" + descr->Name + "\" has no value to write");
  const bool skipDefault = !descr->AlwaysWrite && !descr->Switch;
  // A value without a switch that holds its own value shows that value: the getters' resolution would
  // end at once on it, so the writer reads it directly (a project writes hundreds of thousands).
  const bool own = !descr->Switch;
  const auto integerText = [&text](int32_t v) {
    char digits[16];
    text.assign(digits, std::to_chars(digits, digits + sizeof(digits), v).ptr);
  };
  // The texts of the INI file's typed writers.
  switch (descr->PropType) {
    case TPropDescr::TypeSwitch:
    case TPropDescr::TypeBool: {
      const bool v = own ? Value.Bool : GetBool();
      if (skipDefault && v == descr->GetDefaultBool()) return false;
      text.assign(1, v ? '1' : '0');
      return true;
    }
    case TPropDescr::TypeString: {
      std::string resolved;
      if (!own) resolved = GetString();
      const std::string& v = own ? StrValue : resolved;
      if (skipDefault && v == descr->GetDefaultString()) return false;
      text = vl::EncodePropString(v);
      return true;
    }
    case TPropDescr::TypeInt: {
      const int32_t v = own ? Value.Int : GetInt();
      if (skipDefault && v == descr->GetDefaultInt()) return false;
      integerText(v);
      return true;
    }
    case TPropDescr::TypeColor: {
      const int32_t v = own ? Value.Int : GetColor();
      if (skipDefault && v == descr->GetDefaultColor()) return false;
      integerText(v);
      return true;
    }
    case TPropDescr::TypeFloat: {
      const double v = own ? Value.Float : GetFloat();
      if (skipDefault && v == descr->GetDefaultFloat()) return false;
      text = IniFloatText(v);
      return true;
    }
    default:
      VL_ASSERT(false, descr->Name);
  }
  return false;
}

TPropVariant TPropValue::ToVariant() const {
  switch (GetType()) {
    case TPropDescr::TypeSwitch:
    case TPropDescr::TypeBool:
      return GetBool();
    case TPropDescr::TypeString:
      return GetString();
    case TPropDescr::TypeInt:
      return GetInt();
    case TPropDescr::TypeColor:
      return GetColor();
    case TPropDescr::TypeFloat:
      return GetFloat();
    default:
      vl::AssertionFailed("345645723", __FILE__, __LINE__);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The INI form of strings

namespace {

constexpr char kQuote = '"';

// Control characters and the blank: bytes 0 to 32.
bool IsBlankOrControl(unsigned char c) {
  return c <= 32;
}

bool NeedsQuotes(const std::string& line) {
  for (unsigned char c : line)
    if (IsBlankOrControl(c) || c == kQuote || c == ',') return true;
  return false;
}

std::string QuoteLine(const std::string& line) {
  std::string out(1, kQuote);
  for (char c : line) {
    if (c == kQuote) out += kQuote;
    out += c;
  }
  out += kQuote;
  return out;
}

// Lines split at CR LF, a lone CR or a lone LF; a final line break adds no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

// Reads the quoted item that starts at Text[I] (a double quote): a doubled quote inside gives one quote.
// Leaves I behind the closing quote; false when the text ends before one.
bool ReadQuotedItem(const std::string& text, std::size_t& i, std::string& item) {
  const std::size_t n = text.size();
  for (++i; i < n; ++i) {
    if (text[i] != kQuote) {
      item += text[i];
    } else if (i + 1 < n && text[i + 1] == kQuote) {
      item += kQuote;
      ++i;
    } else {
      ++i;
      return true;
    }
  }
  return false;
}

// The exact inverse of the comma text the encoder writes: items separated by single commas, each either
// quoted (doubled quotes inside, the closing quote followed by a comma or the end) or plain (no byte
// 0..32, no quote, no comma; possibly empty). False when Text is not of that form.
bool ParseStrictCommaText(const std::string& text, std::vector<std::string>& items) {
  if (text.empty()) return false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  for (;;) {
    std::string item;
    if (text[i] == kQuote) {
      if (!ReadQuotedItem(text, i, item)) return false;
    } else {
      while (i < n && text[i] != ',') {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsBlankOrControl(c) || c == kQuote) return false;
        item += text[i++];
      }
    }
    items.push_back(std::move(item));
    if (i == n) return true;
    if (text[i] != ',') return false;
    ++i;
    if (i == n) {  // a trailing comma stands before an empty last line
      items.emplace_back();
      return true;
    }
  }
}

// The lenient comma-text reading of hand-written values: leading bytes 1..32 skipped; items quoted
// (doubled quotes inside; an unterminated quote ends at the end) or unquoted (up to a byte 0..32 or a
// comma); bytes 1..32 skipped after an item, and a comma with the bytes 1..32 after it. Every pass takes
// at least one byte, so any text ends.
std::vector<std::string> ParseLenientCommaText(const std::string& text) {
  std::vector<std::string> items;
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && IsBlankOrControl(static_cast<unsigned char>(text[i]))) ++i;
  };
  skipBlanks();
  while (i < n) {
    std::string item;
    if (text[i] == kQuote) {
      ReadQuotedItem(text, i, item);  // an unterminated quote ends at the end
    } else {
      while (i < n && text[i] != ',' && !IsBlankOrControl(static_cast<unsigned char>(text[i])))
        item += text[i++];
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (i < n && text[i] == ',') {
      ++i;
      skipBlanks();
    }
  }
  return items;
}

// Texts end at their first NUL byte: the INI form cannot carry one, so no stored text holds it.
std::string UpToNul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

}  // namespace

namespace vl {

std::string EncodePropString(const std::string& text) {
  // One line (no CR, LF or NUL) needs no split: what the general path below would give for it.
  if (!text.empty() &&
      std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }))
    return kQuote + (NeedsQuotes(text) ? QuoteLine(text) : text) + kQuote;
  const std::vector<std::string> lines = SplitLines(UpToNul(text));
  if (lines.empty()) return "";
  std::string commaText;
  if (lines.size() == 1 && lines[0].empty()) {
    commaText = "\"\"";
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) commaText += ',';
      commaText += NeedsQuotes(lines[i]) ? QuoteLine(lines[i]) : lines[i];
    }
  }
  return kQuote + commaText + kQuote;
}

std::string DecodePropString(std::string_view written) {
  const std::string raw = UpToNul(written);
  if (raw.empty()) return "";
  // Whatever the encoder wrote: one pair of quotes around its comma text.
  if (raw.size() >= 2 && raw.front() == kQuote && raw.back() == kQuote) {
    std::vector<std::string> items;
    if (ParseStrictCommaText(raw.substr(1, raw.size() - 2), items)) return JoinLines(items);
  }
  // Anything else was written by hand: read it as quoted comma text.
  std::string text = raw;
  if (text.front() != kQuote) text = kQuote + text + kQuote;
  const std::size_t n = text.size();
  if (n > 3 && text[0] == kQuote && text[1] == kQuote && text[n - 2] == kQuote && text[n - 1] == kQuote)
    text = text.substr(1, n - 2);
  return JoinLines(ParseLenientCommaText(text));
}

}  // namespace vl
