# The crop tool: its model, view, size dialog and form.
target_sources(vl_editor_tools PRIVATE
  tools/CropModel_VL.cpp tools/CropModel_VL.h
  tools/CropCanvas_VL.cpp tools/CropCanvas_VL.h
  tools/OriginalFile_VL.cpp tools/OriginalFile_VL.h
  tools/CropSizeF_VL.cpp tools/CropSizeF_VL.h
  tools/CropCommandTable_VL.cpp tools/CropCommandTable_VL.h
  tools/CropF_VL.cpp tools/CropF_VL.h)
