/*
 * Implements typed fields, whose values live in an optional variant, and the one-record buffer
 * that owns them. Every write goes through Put or Assign, which need edit state, skip unchanged
 * values and then call FieldChanged. FieldChanged marks the record modified, tells each listener
 * and, outside Loading, calls OnFieldChange. Edit snapshots all values, Post keeps them and Cancel
 * restores the snapshot with one whole-record notification. Readers and writers convert between
 * the four types and throw EConvertError on text that does not parse.
 */
#include "pool/RecordBuffer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace vl {

namespace {

// Leading blanks are skipped by strtoll, and trailing spaces or tabs are allowed, but nothing else
// may follow the digits: " 12 " gives 12, while "12x", "" and "3000000000" throw.
int ToInt(const std::string& text, const std::string& field) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(begin, &end, 10);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  if (end == begin || *end != '\0' || errno != 0 || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    throw EConvertError("'" + text + "' is not a valid integer value for the field " + field + ".");
  return static_cast<int>(v);
}

// A comma is read as the decimal point, so "1,5" gives 1.5; the error message quotes the text
// after that change. Infinities and NaN are refused.
double ToFloat(std::string text, const std::string& field) {
  for (char& c : text)
    if (c == ',') c = '.';
  const char* begin = text.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  if (end == begin || *end != '\0' || !std::isfinite(v))
    throw EConvertError("'" + text + "' is not a valid floating point value for the field " + field + ".");
  return v;
}

// %.15g keeps 15 significant digits, so 0.1 is written as 0.1 and 2.0 as 2.
std::string FloatText(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", v);
  return buffer;
}

}  // namespace

template <class T>
void RecordField::Put(T value) {
  VL_ASSERT(owner_.Editing(), "Field " + name_ + ": the record is not in edit state");
  // Writing the value already held does nothing: no listener is told and Modified stays as it was.
  if (value_ && std::holds_alternative<T>(*value_) && std::get<T>(*value_) == value) return;
  // Built in place: no variant temporaries to move around.
  value_.emplace(std::in_place_type<T>, std::move(value));
  owner_.FieldChanged(*this);
}

std::string RecordField::AsString() const {
  if (!value_) return "";
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, int>) {
          return std::to_string(v);
        } else {
          return FloatText(v);
        }
      },
      *value_);
}

int RecordField::AsInteger() const {
  if (!value_) return 0;
  // std::get relies on value_ holding the alternative that matches type_, which the writers keep
  // by converting before they store.
  switch (type_) {
    case FieldType::Integer:
      return std::get<int>(*value_);
    case FieldType::Boolean:
      return std::get<bool>(*value_) ? 1 : 0;
    case FieldType::Float: {
      // Rounds in the current rounding mode, by default to nearest with ties to even: 2.5 gives 2
      // and 3.5 gives 4, before the range is checked.
      double d = std::nearbyint(std::get<double>(*value_));
      if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        throw EConvertError("The value of the field " + name_ + " is out of the integer range.");
      return static_cast<int>(d);
    }
    case FieldType::String:
      return ToInt(std::get<std::string>(*value_), name_);
  }
  return 0;
}

bool RecordField::AsBoolean() const {
  if (!value_) return false;
  switch (type_) {
    case FieldType::Boolean:
      return std::get<bool>(*value_);
    case FieldType::Integer:
      return std::get<int>(*value_) != 0;
    case FieldType::Float:
      return std::get<double>(*value_) != 0;
    case FieldType::String: {
      const std::string& s = std::get<std::string>(*value_);
      // Only the words True and False are accepted, compared as field names are; numeric text such
      // as "1" throws.
      if (IniCompareNames(s, "True") == 0) return true;
      if (IniCompareNames(s, "False") == 0) return false;
      throw EConvertError("'" + s + "' is not a valid boolean value for the field " + name_ + ".");
    }
  }
  return false;
}

double RecordField::AsFloat() const {
  if (!value_) return 0;
  switch (type_) {
    case FieldType::Float:
      return std::get<double>(*value_);
    case FieldType::Integer:
      return std::get<int>(*value_);
    case FieldType::Boolean:
      return std::get<bool>(*value_) ? 1 : 0;
    case FieldType::String:
      return ToFloat(std::get<std::string>(*value_), name_);
  }
  return 0;
}

void RecordField::SetAsString(const std::string& value) {
  switch (type_) {
    case FieldType::String:
      Put(value);
      break;
    case FieldType::Integer:
      Put(ToInt(value, name_));
      break;
    case FieldType::Float:
      Put(ToFloat(value, name_));
      break;
    case FieldType::Boolean:
      if (IniCompareNames(value, "True") == 0)
        Put(true);
      else if (IniCompareNames(value, "False") == 0)
        Put(false);
      else
        throw EConvertError("'" + value + "' is not a valid boolean value for the field " + name_ + ".");
      break;
  }
}

void RecordField::SetAsInteger(int value) {
  switch (type_) {
    case FieldType::String:
      Put(std::to_string(value));
      break;
    case FieldType::Integer:
      Put(value);
      break;
    case FieldType::Float:
      Put(static_cast<double>(value));
      break;
    case FieldType::Boolean:
      Put(value != 0);
      break;
  }
}

void RecordField::SetAsBoolean(bool value) {
  switch (type_) {
    case FieldType::String:
      Put(std::string(value ? "True" : "False"));
      break;
    case FieldType::Integer:
      Put(value ? 1 : 0);
      break;
    case FieldType::Float:
      Put(value ? 1.0 : 0.0);
      break;
    case FieldType::Boolean:
      Put(value);
      break;
  }
}

void RecordField::SetAsFloat(double value) {
  switch (type_) {
    case FieldType::String:
      Put(FloatText(value));
      break;
    case FieldType::Integer: {
      double d = std::nearbyint(value);
      // NaN and infinities fail here too, since nearbyint keeps them and isfinite rejects them.
      if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        throw EConvertError("The value is out of the integer range of the field " + name_ + ".");
      Put(static_cast<int>(d));
      break;
    }
    case FieldType::Float:
      Put(value);
      break;
    case FieldType::Boolean:
      Put(value != 0);
      break;
  }
}

void RecordField::Clear() {
  Assign(std::nullopt);
}

void RecordField::Assign(std::optional<Value> value) {
  VL_ASSERT(owner_.Editing(), "Field " + name_ + ": the record is not in edit state");
  // Comparing the optionals makes Clear on a field that is already NULL do nothing.
  if (value_ == value) return;
  value_ = std::move(value);
  owner_.FieldChanged(*this);
}

RecordField& RecordBuffer::AddField(const std::string& name, FieldType type) {
  VL_ASSERT(FindField(name) == nullptr, "RecordBuffer: duplicate field " + name);
  // Fields are added only outside edit state, so the snapshot Edit takes has one entry per field.
  VL_ASSERT(!Editing(), "RecordBuffer: fields are added in browse state");
  fields_.push_back(std::unique_ptr<RecordField>(new RecordField(*this, name, type)));
  return *fields_.back();
}

RecordField* RecordBuffer::FindField(const std::string& name) {
  for (auto& f : fields_)
    if (IniCompareNames(f->Name(), name) == 0) return f.get();
  return nullptr;
}

RecordField& RecordBuffer::FieldByName(const std::string& name) {
  RecordField* f = FindField(name);
  VL_ASSERT(f != nullptr, "RecordBuffer: field '" + name + "' not found");
  return *f;
}

RecordField& RecordBuffer::Field(int index) {
  VL_ASSERT(index >= 0 && index < FieldCount(), "RecordBuffer: field index out of range");
  return *fields_[static_cast<size_t>(index)];
}

void RecordBuffer::Edit() {
  if (Editing()) return;
  // The snapshot holds each field's value, NULLs included, in field order; a second Edit keeps the
  // first snapshot.
  saved_.clear();
  for (auto& f : fields_) saved_.push_back(f->value_);
  state_ = State::Edit;
}

void RecordBuffer::Post() {
  VL_ASSERT(Editing(), "RecordBuffer.Post: the record is not in edit state");
  // Post keeps the edited values and leaves Modified set.
  state_ = State::Browse;
  saved_.clear();
}

void RecordBuffer::Cancel() {
  if (!Editing()) return;
  // Values are put back directly rather than through the writers, so OnFieldChange does not run
  // for them, and the listeners hear of the restore once, with a null field.
  for (size_t i = 0; i < fields_.size() && i < saved_.size(); ++i) fields_[i]->value_ = saved_[i];
  saved_.clear();
  state_ = State::Browse;
  modified_ = false;
  Notify(nullptr);
}

void RecordBuffer::Refresh() {
  Notify(nullptr);
}

RecordBuffer::~RecordBuffer() {
  // The list is moved out before the callbacks run, so an onDestroyed that unsubscribes finds an
  // empty list rather than changing the one being walked.
  auto listeners = std::move(listeners_);
  listeners_.clear();
  for (auto& s : listeners)
    if (s.onDestroyed) s.onDestroyed();
}

int RecordBuffer::Subscribe(Listener listener, std::function<void()> onDestroyed) {
  listeners_.push_back({nextListener_, std::move(listener), std::move(onDestroyed)});
  // Ids start at 1 and only grow, so an id is not reused.
  return nextListener_++;
}

void RecordBuffer::Unsubscribe(int id) {
  std::erase_if(listeners_, [id](const Subscription& s) { return s.id == id; });
}

void RecordBuffer::FieldChanged(RecordField& field) {
  modified_ = true;
  Notify(&field);
  // Listeners are told before OnFieldChange, so bound controls already show the new value when the
  // handler runs.
  if (!Loading && OnFieldChange) OnFieldChange(field);
}

void RecordBuffer::Notify(const RecordField* field) {
  // A listener may unsubscribe (a control being destroyed) while we call: walk a copy.
  auto listeners = listeners_;
  for (auto& s : listeners) {
    bool stillThere = false;
    // Skips a listener that an earlier one removed during this round; one subscribed during the
    // round is not called until the next change.
    for (const auto& entry : listeners_) stillThere = stillThere || entry.id == s.id;
    if (stillThere && s.listener) s.listener(field);
  }
}

}  // namespace vl
