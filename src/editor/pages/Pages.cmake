# Node property pages, the page framework they share, and the Settings command.
target_sources(vl_editor_pages PRIVATE
  pages/EditPropsUtils_Prj.cpp pages/EditPropsUtils_Prj.h
  pages/PageBinders_VL.cpp pages/PageBinders_VL.h
  pages/ThumbnailPage_VL.cpp pages/ThumbnailPage_VL.h
  pages/ImageThumbnailPage_VL.cpp pages/ImageThumbnailPage_VL.h
  pages/AudioSettingsPage_VL.cpp pages/AudioSettingsPage_VL.h
  pages/MenuThumbnailPage_VL.cpp pages/MenuThumbnailPage_VL.h
  pages/EditThumbnailF.cpp pages/EditThumbnailF.h
  pages/EditImageThumbnailF.cpp pages/EditImageThumbnailF.h
  pages/AudioSettingsEditF_Prj.cpp pages/AudioSettingsEditF_Prj.h
  pages/EditMenuThumbnailF.cpp pages/EditMenuThumbnailF.h
  pages/NodeSettingsPages_VL.cpp pages/NodeSettingsPages_VL.h)
