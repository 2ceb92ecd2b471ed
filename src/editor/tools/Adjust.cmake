# The picture adjust tool.
target_sources(vl_editor_tools PRIVATE
  tools/AdjustSession_VL.cpp tools/AdjustSession_VL.h
  tools/AdjustF_VL.cpp tools/AdjustF_VL.h)
