#pragma once
// A one-record in-memory table: named, typed fields that can be NULL, edited between Edit and Post
// (or Cancel). Property pages copy the values they show into one, let bound controls edit it, and
// copy back only the fields that are not NULL (a NULL field stands for a value that differs between
// several selected items and must stay as it is).
//
// Listeners (the control binders) hear of every change so they can show the new value; the
// application's OnFieldChange hears of changes only while Loading is off, so filling the record
// does not run the page's change handlers.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vl {

enum class FieldType { String, Integer, Boolean, Float };

class RecordBuffer;

class RecordField {
 public:
  using Value = std::variant<std::string, int, bool, double>;

  const std::string& Name() const { return name_; }
  FieldType Type() const { return type_; }
  bool IsNull() const { return !value_.has_value(); }

  // Readers of a NULL field give the type's empty value ("", 0, false, 0.0).
  std::string AsString() const;
  int AsInteger() const;
  bool AsBoolean() const;
  double AsFloat() const;

  // Writers need the record in edit state and convert to the field's type; EConvertError when the
  // text is no number for a numeric field.
  void SetAsString(const std::string& value);
  void SetAsInteger(int value);
  void SetAsBoolean(bool value);
  void SetAsFloat(double value);
  void Clear();

  // The range a bound track bar shows for an integer field.
  int MinValue = 0;
  int MaxValue = 0;

 private:
  friend class RecordBuffer;
  RecordField(RecordBuffer& owner, std::string name, FieldType type)
      : owner_(owner), name_(std::move(name)), type_(type) {}
  void Assign(std::optional<Value> value);
  template <class T>
  void Put(T value);

  RecordBuffer& owner_;
  std::string name_;
  FieldType type_;
  std::optional<Value> value_;
};

class RecordBuffer {
 public:
  enum class State { Browse, Edit };
  // Field is null when the whole record changed (Cancel, a reload).
  using Listener = std::function<void(const RecordField* field)>;

  RecordBuffer() = default;
  ~RecordBuffer();
  RecordBuffer(const RecordBuffer&) = delete;
  RecordBuffer& operator=(const RecordBuffer&) = delete;

  // Adds a NULL field; EAssertionFailed when the name is taken (names compare ignoring ASCII case).
  RecordField& AddField(const std::string& name, FieldType type);
  RecordField* FindField(const std::string& name);
  // EAssertionFailed naming the field when it does not exist.
  RecordField& FieldByName(const std::string& name);
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  RecordField& Field(int index);

  State GetState() const { return state_; }
  bool Editing() const { return state_ == State::Edit; }
  // Starts editing (no effect while editing); Cancel goes back to the values held here.
  void Edit();
  void Post();
  void Cancel();
  // True once a field was written since the last Cancel or ClearModified.
  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }

  // Tells the listeners that the whole record changed, so bound controls show it again.
  void Refresh();

  // OnDestroyed runs when the buffer goes away while still subscribed, so a bound control lets go.
  int Subscribe(Listener listener, std::function<void()> onDestroyed = {});
  void Unsubscribe(int id);

  // Silences OnFieldChange while the record is filled.
  bool Loading = false;
  std::function<void(RecordField& field)> OnFieldChange;

 private:
  friend class RecordField;
  void FieldChanged(RecordField& field);
  void Notify(const RecordField* field);

  std::vector<std::unique_ptr<RecordField>> fields_;
  std::vector<std::optional<RecordField::Value>> saved_;
  struct Subscription {
    int id;
    Listener listener;
    std::function<void()> onDestroyed;
  };
  std::vector<Subscription> listeners_;
  int nextListener_ = 1;
  State state_ = State::Browse;
  bool modified_ = false;
};

// Sets Loading for one scope.
class LoadingScope {
 public:
  explicit LoadingScope(RecordBuffer& buffer) : buffer_(buffer), old_(buffer.Loading) {
    buffer.Loading = true;
  }
  ~LoadingScope() { buffer_.Loading = old_; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  RecordBuffer& buffer_;
  bool old_;
};

}  // namespace vl
