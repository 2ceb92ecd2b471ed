#pragma once
// TTemplates: the Templates browser, built-in empty nodes (a slide, a menu and a frame) to drag into
// a project. They show their built-in thumbnails.
//
// How the main window drives it:
//   - construct it as the Templates tab's page: new TTemplates(tabPage);
//   - once, when the main window is first shown (job-log step "Create templates"): AddTemplates();
//   - ItemPopupMenu (inherited) := the thumbnail pop-up menu; OnItemDoubleClick / OnThumbnailChanged
//     (inherited) are the main window's item handlers.

#include "editor/browsers/BrowseViewScrollBox.h"

// The hint every template item shows.
extern const char* const kTemplateHint;

class TTemplates : public TVL_BrowseViewScrollBox {
 public:
  explicit TTemplates(QWidget* parent = nullptr);

  // Gives the item its hint, then the inherited AddItem.
  TVLNodeIconView* AddItem(TVLNodeIconView* view) override;
  // Adds a new slide (kind 5), menu (kind 4) and frame (kind 10) on the built-in defaults, in this
  // order. Does nothing once the templates are there.
  void AddTemplates();
};
