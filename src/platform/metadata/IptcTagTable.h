#pragma once
// The IPTC fields a person can choose to give a picture: the text datasets of the application
// record that describe and credit it, in the order of their tag numbers.

#include <string>
#include <vector>

namespace vl::metadata {

struct IptcTagChoice {
  std::string Name;   // the tag's name ("Caption")
  std::string Title;  // as shown ("Caption/Abstract")
};

const std::vector<IptcTagChoice>& PickableIptcTags();

}  // namespace vl::metadata
