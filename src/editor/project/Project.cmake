# Undo, the node clipboard and the editing commands over the open project.
target_sources(vl_editor PRIVATE
  project/UndoHandler_VL.cpp project/UndoHandler_VL.h)
