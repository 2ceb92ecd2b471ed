# The Repository and Templates browsers and the browsers' delete.
target_sources(vl_editor_browsers PRIVATE
  browsers/RepositoryCounter_VL.cpp browsers/RepositoryCounter_VL.h
  browsers/Repository_VL.cpp browsers/Repository_VL.h
  browsers/Templates_VL.cpp browsers/Templates_VL.h
  browsers/BrowserDelete_VL.cpp browsers/BrowserDelete_VL.h)
