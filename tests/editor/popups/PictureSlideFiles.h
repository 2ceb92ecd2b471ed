#pragma once
// The files of a project of one picture slide, as the main window tests about a slide's picture write
// them: a plain picture of one colour, and the project file storing the picture's path as given.
#include <QColor>
#include <filesystem>
#include <string>

namespace vl::test {

// A 64 x 48 BMP filled with `colour`; its folder is made first.
void WritePicture(const std::filesystem::path& file, QRgb colour);

// A project of one picture slide whose path is stored as given; its folder is made first.
void WriteProject(const std::filesystem::path& file, const std::string& stored);

}  // namespace vl::test
