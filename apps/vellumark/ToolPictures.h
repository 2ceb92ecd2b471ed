#pragma once
// The tool bars' pictures, drawn by vl-make-artwork at build time: simple shapes on a 24-unit grid,
// drawn at 16 and at 24 pixels. Each is named after the desktop icon theme's picture it stands in
// for, so the editor asks the theme first and falls back on these.

#include <QImage>
#include <string>
#include <vector>

// The names of every tool picture, in a fixed order.
const std::vector<std::string>& ToolPictureNames();
// The named picture at size x size pixels (transparent outside the shapes).
QImage DrawToolPicture(const std::string& name, int size);
