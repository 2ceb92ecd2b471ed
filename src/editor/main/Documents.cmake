# The project documents: the document handler's work, the recent-projects list and the title.
target_sources(vl_editor_main PRIVATE
  main/RecentProjects_VL.cpp main/RecentProjects_VL.h
  main/ProjectDocuments_VL.cpp main/ProjectDocuments_VL.h
  main/StripEditing_VL.cpp main/StripEditing_VL.h)
