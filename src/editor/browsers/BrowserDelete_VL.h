#pragma once
// The browsers' "Delete File": the selected items go, and their files go to the trash. It asks
// first for every browser, the Repository's included, since the files leave the folder either way.

class TVL_BrowseViewScrollBox;

// The question asked before the delete.
extern const char* const kDeleteThumbnailsQuestion;

// Asks kDeleteThumbnailsQuestion (Yes/No); on Yes deletes the selected items with their files
// (DeleteSelected(false)). False when nothing was selected or the user said No, so nothing changed;
// true once the delete ran (an item whose file could not be moved to the trash stays, with the
// selected items after it).
bool ConfirmDeleteSelected(TVL_BrowseViewScrollBox& list);
