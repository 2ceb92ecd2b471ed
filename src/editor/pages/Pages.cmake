# Node property pages, the page framework they share, and the Settings command.
target_sources(vl_editor PRIVATE
  pages/EditPropsUtils_Prj.cpp pages/EditPropsUtils_Prj.h)
