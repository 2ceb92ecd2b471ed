#pragma once
// The application's title: the first line of every report of the error reporter and the caption
// programs show. Each program sets its own at start-up; until then it is "Vellumark".

#include <string>

namespace vl {

std::string ApplicationTitle();
void SetApplicationTitle(std::string title);

}  // namespace vl
