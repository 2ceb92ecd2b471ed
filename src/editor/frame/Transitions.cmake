# The transition chooser and its preview, and the media object page.
target_sources(vl_editor PRIVATE
  frame/TransitionSelectFr_Prj.cpp frame/TransitionSelectFr_Prj.h)
