# The transition chooser and its preview, and the media object page.
target_sources(vl_editor_frame PRIVATE
  frame/TransitionSelectFr_Prj.cpp frame/TransitionSelectFr_Prj.h
  frame/TransitionPreview_VL.cpp frame/TransitionPreview_VL.h
  frame/TransitionInputGate_VL.cpp frame/TransitionInputGate_VL.h
  frame/TransitionsPreviewF_Prj.cpp frame/TransitionsPreviewF_Prj.h
  frame/EditMediaObjF_VL.cpp frame/EditMediaObjF_VL.h
  frame/MediaObjectEditF_Prj.cpp frame/MediaObjectEditF_Prj.h)
target_link_libraries(vl_editor_frame PUBLIC vl_model_widgets)
