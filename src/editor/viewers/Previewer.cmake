# The previewer window, its views and its commands.
target_sources(vl_editor_viewers PRIVATE
  viewers/ViewerHost_VL.h
  viewers/GenericViewF_VL.h
  viewers/ViewImageF_VL.cpp viewers/ViewImageF_VL.h
  viewers/ViewFrameF_VL.cpp viewers/ViewFrameF_VL.h
  viewers/ViewControllerF_VL.cpp viewers/ViewControllerF_VL.h
  viewers/TransitionWarmer_VL.cpp viewers/TransitionWarmer_VL.h
  viewers/ViewerCommandTable_VL.cpp viewers/ViewerCommandTable_VL.h
  viewers/ViewerActions_VL.cpp viewers/ViewerActions_VL.h)
