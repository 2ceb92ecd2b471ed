#pragma once
// The words of a picture that could not be saved: the system's "Could not save image" naming the file,
// followed by why, so the user learns what to change.

#include <string>

namespace vl::picture {

// Why an empty picture is not saved.
inline constexpr const char* kNoPictureToSave = "There is no picture to save: it is 0 pixels wide or high.";

// "Could not save image \"<name>\". <reason>"
inline std::string CouldNotSaveImage(const std::string& name, const std::string& reason) {
  return "Could not save image \"" + name + "\". " + reason;
}

}  // namespace vl::picture
