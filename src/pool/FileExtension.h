#pragma once
// The extension of a file's name, as the file-type table and the picture readers compare it: from the
// last dot of the name's last part to its end, dot included; "" when that part has no dot. Names
// stored on Windows may use "\" as their separator, so both separators end a folder.

#include <string>

namespace vl {

// ".JPG" for "Photos/beach.jpg".
std::string UpperExtension(const std::string& fileName);
// ".jpg" for "Photos\BEACH.JPG".
std::string LowerExtension(const std::string& fileName);

}  // namespace vl
