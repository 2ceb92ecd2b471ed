/*
 * Keeps (class name, creator) pairs in registration order and builds forms by looking up names,
 * ignoring ASCII case. Duplicate names are kept, and lookup returns the first one.
 */
#include "editor/base/FormFactory_Prj.h"

#include <algorithm>

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // Only A to Z are folded; bytes outside ASCII letters compare as they are.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

int TFormFactory::RegisterFormClass(const std::string& ClassName, FormCreator Create) {
  classes_.emplace_back(ClassName, std::move(Create));
  // The index is the pair's position in classes_, counting from 0.
  return static_cast<int>(classes_.size()) - 1;
}

std::unique_ptr<QWidget> TFormFactory::CreateFormByName(const std::string& Name) const {
  for (const auto& [name, create] : classes_)
    if (SameNameIgnoringCase(name, Name)) return create();
  return nullptr;
}

TFormFactory& FormFactory() {
  static TFormFactory factory;
  return factory;
}
