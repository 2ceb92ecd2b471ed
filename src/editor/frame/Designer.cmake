# The controls designer, the menu utilities and the frame editor.
target_sources(vl_editor_frame PRIVATE
  frame/kestroControlsDesigner.cpp frame/kestroControlsDesigner.h
  frame/kestroMenuUtils.cpp frame/kestroMenuUtils.h
  frame/FrameEditControl_VL.cpp frame/FrameEditControl_VL.h
  frame/FrameCommandTable_VL.cpp frame/FrameCommandTable_VL.h
  frame/EditFrameCommands_VL.cpp frame/EditFrameCommands_VL.h
  frame/EditFrameF_VL.cpp frame/EditFrameF_VL.h)
