/*
 * Scans only until the first selected item, so the question is asked only when there is something
 * to delete; DeleteSelected(false) then removes the items.
 */
#include "editor/browsers/BrowserDelete_VL.h"

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/BrowseViewScrollBox.h"

const char* const kDeleteThumbnailsQuestion =
    "This will delete all selected thumbnails and move the files to the recycle bin. Continue?";

bool ConfirmDeleteSelected(TVL_BrowseViewScrollBox& list) {
  bool anySelected = false;
  for (int i = 0; i < list.Count() && !anySelected; ++i) anySelected = list.IsSelected(i);
  if (!anySelected) return false;
  if (!PrjMsgViewer().Confirm(kDeleteThumbnailsQuestion)) return false;
  list.DeleteSelected(false);
  return true;
}
