# The property dialogs of frame objects, the anchors dialog and the simple slide editor.
target_sources(vl_editor_frame PRIVATE
  frame/ObjectEditSession_VL.cpp frame/ObjectEditSession_VL.h
  frame/ObjectEditF_Prj.cpp frame/ObjectEditF_Prj.h
  frame/LoadedFields_VL.cpp frame/LoadedFields_VL.h
  frame/ImageObjectPage_VL.cpp frame/ImageObjectPage_VL.h
  frame/EditImageObjF_VL.cpp frame/EditImageObjF_VL.h
  frame/ImageObjectEditF_Prj.cpp frame/ImageObjectEditF_Prj.h
  frame/TextObjectPage_VL.cpp frame/TextObjectPage_VL.h
  frame/TextObjectEditF_Prj.cpp frame/TextObjectEditF_Prj.h
  frame/AnchorsEditor_VL.cpp frame/AnchorsEditor_VL.h
  frame/AnchorsEditF_Prj.cpp frame/AnchorsEditF_Prj.h
  frame/EditObject_VL.cpp frame/EditObject_VL.h
  frame/SlideEditor_VL.cpp frame/SlideEditor_VL.h
  frame/EditSlideObjStylesF_VL.cpp frame/EditSlideObjStylesF_VL.h
  frame/EditSlideF_VL.cpp frame/EditSlideF_VL.h)
