# The wallpaper tool: its history and form, over the desktop's wallpaper setting.
target_sources(vl_editor_tools PRIVATE
  tools/WallPaperHistory_VL.cpp tools/WallPaperHistory_VL.h
  tools/WallPaperF_VL.cpp tools/WallPaperF_VL.h)
target_link_libraries(vl_editor_tools PUBLIC vl_platform_desktop)
