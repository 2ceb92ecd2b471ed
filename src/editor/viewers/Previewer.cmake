# The previewer window, its views and its commands.
target_sources(vl_editor PRIVATE
  viewers/ViewerHost_VL.h
  viewers/ViewerActions_VL.cpp viewers/ViewerActions_VL.h
  viewers/ViewControllerF_VL.cpp viewers/ViewControllerF_VL.h)
