// What the main window's pop-up menus show for a selection: their items, separators and the items
// the commands' rules hide.
#include "editor/main/MainPopupRules_VL.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

// A current Files item of kind 6 with the browser active and no project: the base of the Files
// cases.
TEditorState FilesPicture() {
  TEditorState s;
  s.HasCurrent = true;
  s.CurrentKind = 6;
  s.BrowserActive = true;
  return s;
}

// A project open and its list active, with a current item that has CurrentShortCut set; the caller
// chooses the kind.
TEditorState StripSlide(int kind) {
  TEditorState s;
  s.HasProject = true;
  s.HasCurrent = true;
  s.CurrentKind = kind;
  s.ProjectActive = true;
  s.CurrentShortCut = true;
  return s;
}

// shown is the exact list expected, in order, with "-" for each separator.
struct PopupCase {
  const char* what;
  TPopupKind kind;
  TEditorState state;
  Items shown;
};

std::vector<PopupCase> Cases() {
  // Adding a project and a current item inside a shown sub folder puts the Add and Insert items
  // first and brings in GotoSubFolderAction.
  TEditorState filesWithProject = FilesPicture();
  filesWithProject.HasProject = true;
  filesWithProject.IncludeSubFolders = true;
  filesWithProject.CurrentInSubfolder = true;
  TEditorState stripPicture = StripSlide(6);
  // Only this state sets CanTransform; its expected list has TransformThumbnailToComplexAction,
  // which the kind-10 case lacks.
  stripPicture.CanTransform = true;
  // A default state, with nothing current and no project, which is all the Files list's empty area
  // needs.
  TEditorState noProject;
  return {
      {"a Files picture without a project",
       TPopupKind::SourceThumbnail,
       FilesPicture(),
       {"ViewThumbnailAction", "ViewFullscreenAction", "EditThumbnailContentsAction",
        "EditThumbnailPropertiesAction", "-", "ZoomMenu", "SwitchesMenu", "-", "DelFileAction",
        "SaveImageAsConvertedAction", "AdjustAction", "CropAction", "ExifAction", "-",
        "AddToRepositoryAction"}},
      {"a Files picture in a sub folder, a project open",
       TPopupKind::SourceThumbnail,
       filesWithProject,
       {"AddThumbnailsAction", "InsertThumbnailsAction", "ViewThumbnailAction", "ViewFullscreenAction",
        "EditThumbnailContentsAction", "EditThumbnailPropertiesAction", "-", "ZoomMenu", "SwitchesMenu", "-",
        "DelFileAction", "SaveImageAsConvertedAction", "AdjustAction", "CropAction", "ExifAction", "-",
        "GotoSubFolderAction", "AddToRepositoryAction"}},
      {"a complex slide of the strip",
       TPopupKind::PrjThumbnail,
       StripSlide(10),
       {"ViewThumbnailAction", "ViewFullscreenAction", "EditThumbnailContentsAction",
        "EditThumbnailPropertiesAction", "-", "ZoomMenu", "SwitchesMenu", "-", "DelSlideAction",
        "DelFileInProjectAction", "SaveThumbnailAsImageAction", "-", "AddToRepositoryAction"}},
      // A slide made from a file refers to it: no EXIF item.
      {"a picture slide of the strip",
       TPopupKind::PrjThumbnail,
       stripPicture,
       {"ViewThumbnailAction", "ViewFullscreenAction", "EditThumbnailContentsAction",
        "EditThumbnailPropertiesAction", "-", "ZoomMenu", "SwitchesMenu", "-", "DelSlideAction",
        "DelFileInProjectAction", "TransformThumbnailToComplexAction", "SaveImageAsConvertedAction",
        "AdjustAction", "CropAction", "-", "AddToRepositoryAction"}},
      {"the Files list's empty area",
       TPopupKind::FilesWindow,
       noProject,
       {"AddAllThumbsAction", "AddThumbnailsAction", "InsertThumbnailsAction"}},
      {"the strip's empty area",
       TPopupKind::Project,
       StripSlide(6),
       {"RunPrjAction", "OutputPrjAction", "EditPrjSettingsAction", "InsertMenuAction",
        "InsertComplexAction"}},
  };
}

TEST(PopupRules, WhatEachPopupShowsForTheSelection) {
  // A single test loops over every case; the << c.what names the case that failed.
  for (const PopupCase& c : Cases()) EXPECT_EQ(ShownPopupItems(c.kind, c.state), c.shown) << c.what;
}

TEST(PopupRules, TheThumbnailPopupsCarryTheThumbnailMenuAndTheSourceOneAddsFirst) {
  const std::vector<TMenuEntry>& menu = ThumbnailMenuEntries();
  auto names = [](const std::vector<TMenuEntry>& entries) {
    Items out;
    for (const TMenuEntry& e : entries) out.push_back(EntryName(e));
    return out;
  };
  // PrjThumbnail with the flag true and SourceThumbnail with it false both give the shared menu
  // unchanged; SourceThumbnail with it true puts the two Add and Insert items in front.
  EXPECT_EQ(names(PopupEntries(TPopupKind::PrjThumbnail, true)), names(menu));
  EXPECT_EQ(names(PopupEntries(TPopupKind::SourceThumbnail, false)), names(menu));
  Items withProject = {"AddThumbnailsAction", "InsertThumbnailsAction"};
  const Items rest = names(menu);
  withProject.insert(withProject.end(), rest.begin(), rest.end());
  EXPECT_EQ(names(PopupEntries(TPopupKind::SourceThumbnail, true)), withProject);
  // Every separator and sub-menu has a name of its own: a pop-up replaces its items by name.
  Items own;
  // Only separators and sub-menus are collected; after sorting, adjacent_find returns end only
  // when no name appears twice.
  for (const TMenuEntry& e : menu)
    if (e.Kind != TMenuEntry::Command) own.push_back(e.Name);
  std::sort(own.begin(), own.end());
  EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end());
}

}  // namespace

namespace {

// Four cases with CurrentFileFolder fixed at "/pictures/trip". The hint names that folder only
// when the command is enabled, and the first case is enabled yet hidden because sub folders are
// not shown.
TEST(PopupRules, GotoSubFolderNeedsAnItemFromASubFolderAndNamesItsFolder) {
  const struct {
    const char* what;
    bool includeSubFolders, hasCurrent, inSubfolder;
    bool enabled, visible;
    const char* hint;
  } cases[] = {
      {"sub folders not shown", false, true, true, true, false, "/pictures/trip"},
      {"an item of the folder itself", true, true, false, false, true, ""},
      {"an item of a sub folder", true, true, true, true, true, "/pictures/trip"},
      {"nothing current", true, false, false, false, true, ""},
  };
  for (const auto& c : cases) {
    TEditorState state;
    state.IncludeSubFolders = c.includeSubFolders;
    state.HasCurrent = c.hasCurrent;
    state.CurrentInSubfolder = c.inSubfolder;
    state.CurrentFileFolder = "/pictures/trip";
    // Each field of the result is compared on its own, so a failure says whether Enabled, Visible
    // or Hint went wrong.
    const TCommandState s = CommandState(TCommandId::GotoSubFolder, state);
    EXPECT_EQ(s.Enabled, c.enabled) << c.what;
    EXPECT_EQ(s.Visible, c.visible) << c.what;
    EXPECT_EQ(s.Hint, c.hint) << c.what;
  }
}

}  // namespace
