#pragma once
// Sets a flag for the duration of a scope and clears it when the scope is left, also by an
// exception (loading guards, "in progress" marks).

namespace vl {

class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace vl
