# The picture display control and the viewers built on it.
target_sources(vl_editor_viewers PRIVATE
  viewers/DisplayLayout_VL.cpp viewers/DisplayLayout_VL.h
  viewers/NiceImageDisplay_VL.cpp viewers/NiceImageDisplay_VL.h)
