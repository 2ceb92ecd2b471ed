/*
 * Pure functions that decide the Select All target and the browser/strip split; the caller applies
 * the results.
 */
#include "editor/main/WindowCommands_VL.h"

#include <algorithm>

TSelectAllTarget SelectAllTarget(bool browserActive, bool projectActive, bool explorerVisible) {
  // The order of the checks sets the priority: when both the browser and the project are active,
  // the browser wins.
  if (browserActive) return TSelectAllTarget::Browser;
  if (projectActive) return TSelectAllTarget::Project;
  if (explorerVisible) return TSelectAllTarget::Explorer;
  return TSelectAllTarget::None;
}

TBrowserToggle ToggleBrowser(bool browserShown, bool stripVisible, int stripHeight, int savedStripHeight,
                             int clientHeight) {
  // A negative area is clamped to 0, so no height comes out negative.
  const int client = std::max(0, clientHeight);
  // With the strip hidden, the remembered height is kept and the browser gets the whole area or
  // nothing.
  if (!stripVisible) return {savedStripHeight, browserShown ? client : 0, 0};
  if (!browserShown) return {stripHeight, 0, client};
  // The window may have shrunk meanwhile: the strip never takes more than the area.
  const int strip = std::min(std::max(kMinStripHeight, savedStripHeight), client);
  return {savedStripHeight, client - strip, strip};
}
