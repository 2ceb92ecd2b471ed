# The element styles editor.
target_sources(vl_editor_frame PRIVATE
  frame/StylesEditor_VL.cpp frame/StylesEditor_VL.h
  frame/EditStyles_VL.cpp frame/EditStyles_VL.h)
