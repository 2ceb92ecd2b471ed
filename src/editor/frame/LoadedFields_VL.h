#pragma once
// The values a page loaded into its one-record table, so that saving writes back only the fields the
// user changed: a field left alone leaves its property alone, and a value inherited from the slide or
// the project stays inherited (writing it would make it the object's own and turn its inherit switch
// off, though the user changed nothing).

#include <map>
#include <optional>
#include <string>

class TPropValueList;
namespace vl {
class RecordBuffer;
}

class TLoadedFields {
 public:
  // Notes every field's value as loaded.
  void Remember(vl::RecordBuffer& table);
  // The field is not NULL and differs from its loaded value.
  bool Changed(vl::RecordBuffer& table, const std::string& name) const;
  // The field goes into the property of its name when it changed.
  void CopyBack(TPropValueList& list, vl::RecordBuffer& table, const std::string& name) const;

 private:
  std::map<std::string, std::optional<std::string>> loaded_;
};
