#pragma once
// The rules behind the main window's selection and layout commands, apart from any widget: which
// list "Select All" works on, and how hiding and showing the browser moves the slide strip.

// The list "Select All" selects every item of: the focused browser list, else the focused slide
// strip, else the explorer folder when it shows; with none of them there is nothing to select.
enum class TSelectAllTarget { Browser, Project, Explorer, None };
TSelectAllTarget SelectAllTarget(bool browserActive, bool projectActive, bool explorerVisible);

// The client area's split between the browser (above) and the slide strip (below) after "Browser"
// was switched. Hiding the browser while the strip shows remembers the strip's height and lets the
// strip fill the area; showing it puts the strip back at the bottom with the remembered height (at
// least the strip's minimum, which also applies when nothing was remembered), the browser keeping
// the rest.
struct TBrowserToggle {
  int SavedStripHeight;  // what is remembered from now on
  int BrowserHeight;     // 0 while hidden
  int StripHeight;       // 0 while the strip is hidden
};
inline constexpr int kMinStripHeight = 30;
TBrowserToggle ToggleBrowser(bool browserShown, bool stripVisible, int stripHeight, int savedStripHeight,
                             int clientHeight);
