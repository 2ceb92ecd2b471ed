# The project settings dialog and the global defaults dialog, with the plain classes they show.
target_sources(vl_editor_pages PRIVATE
  pages/FrameSizeChoice_VL.cpp pages/FrameSizeChoice_VL.h
  pages/GlobalDefaultsEdit_Prj.cpp pages/GlobalDefaultsEdit_Prj.h
  pages/GlobalDefaultsTable_VL.cpp pages/GlobalDefaultsTable_VL.h
  pages/PrjSettingsEdit_Prj.cpp pages/PrjSettingsEdit_Prj.h
  pages/PrjSettingsPreviews_VL.cpp pages/PrjSettingsPreviews_VL.h
  pages/PrjSettingsTable_VL.cpp pages/PrjSettingsTable_VL.h)
