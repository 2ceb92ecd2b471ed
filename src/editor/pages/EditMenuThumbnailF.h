#pragma once
// TEditMenuThumbnailForm: the settings page of an index slide, the base page plus three tabs: the
// menu's layout, its background picture, and its HTML options.

#include <functional>

#include "editor/pages/EditThumbnailF.h"
#include "editor/pages/MenuThumbnailPage_VL.h"

class QComboBox;
class QTabWidget;

class TEditMenuThumbnailForm : public TEditThumbnailForm {
 public:
  TEditMenuThumbnailForm(std::unique_ptr<TMenuThumbnailPage> page, bool inProject, QWidget* parent = nullptr);

  // Fills the "&Background" tab with the pages of the menu's background picture; the function it
  // returns stores them into the background object when OK is pressed.
  void EmbedBackground(const std::function<std::function<void()>(QWidget* tab)>& embed);

  void accept() override;

  QTabWidget* PageControl;
  QWidget* LayoutTab;
  QWidget* BackgroundTab;
  QWidget* HtmlTab;
  QComboBox* MenuLayoutImageDBCombo;

 private:
  std::function<void()> storeBackground_;
};
