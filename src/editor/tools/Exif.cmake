# The EXIF viewer: a picture's EXIF and IPTC, the IPTC fields edited and written back.
target_sources(vl_editor_tools PRIVATE
  tools/ExifViewer_VL.cpp tools/ExifViewer_VL.h
  tools/ExifTagLists_VL.cpp tools/ExifTagLists_VL.h
  tools/ExifTagPickDlg_VL.cpp tools/ExifTagPickDlg_VL.h
  tools/ExifF_VL.cpp tools/ExifF_VL.h
  tools/ExifCommand_VL.cpp tools/ExifCommand_VL.h)
target_link_libraries(vl_editor_tools PUBLIC vl_platform_metadata)
