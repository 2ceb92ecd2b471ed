#pragma once
// The settings page of an index slide: the base page plus the menu's layout (thumbnails per row,
// area, position, spacing) and its HTML options (layout template, colours, icon width, border).
// Only one index slide is edited at a time.

#include <string>
#include <vector>

#include "editor/pages/ThumbnailPage_VL.h"

class TMenuThumbnailPage : public TThumbnailPage {
 public:
  explicit TMenuThumbnailPage(TPropTargets targets) : TThumbnailPage(std::move(targets), false) {}

  // The layout template names offered: the *.htm and *.html files of the folder, without folder,
  // sorted.
  static std::vector<std::string> LayoutTemplates(const std::string& folder);

  static const std::vector<std::string>& IntegerFields();
  static const std::vector<std::string>& ColorFields();

 protected:
  void AddFields() override;
  void LoadFields() override;
  void SaveToList(TPropValueList& values) override;
};
