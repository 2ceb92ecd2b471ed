# Undo, the node clipboard, the editing commands and the preview run over the open project.
target_sources(vl_editor_project PRIVATE
  project/UndoHandler_VL.cpp project/UndoHandler_VL.h
  project/ProjectDocument_VL.cpp project/ProjectDocument_VL.h
  project/NodeClipboard_VL.cpp project/NodeClipboard_VL.h
  project/EditStrip_VL.h
  project/ClipboardCommands_VL.cpp project/ClipboardCommands_VL.h
  project/SlideCommands_VL.cpp project/SlideCommands_VL.h
  project/ImageSaveCommands_VL.cpp project/ImageSaveCommands_VL.h
  project/NodeSettingsCommand_VL.cpp project/NodeSettingsCommand_VL.h
  project/ProgressReporter_VL.cpp project/ProgressReporter_VL.h
  project/PreviewRun_VL.cpp project/PreviewRun_VL.h
  project/ProjectRecovery_VL.cpp project/ProjectRecovery_VL.h)
# The preview publishes the show before the replayer plays it.
target_link_libraries(vl_editor_project PUBLIC vl_publish)
