# The slide strip: the open project's thumbnails, its layout rules and the drops of slides and files.
target_sources(vl_editor_browsers PRIVATE
  browsers/StripLayout_VL.cpp browsers/StripLayout_VL.h
  browsers/StripArrows_VL.cpp browsers/StripArrows_VL.h
  browsers/ShellDrops_VL.cpp browsers/ShellDrops_VL.h
  browsers/BrowserFileDrops_VL.cpp browsers/BrowserFileDrops_VL.h
  browsers/PrjView_VL.cpp browsers/PrjView_VL.h)
