# The output wizard: publishing the open project to a folder, a CD, HTML pages or pictures.
target_sources(vl_editor_viewers PRIVATE
  viewers/OutputRules_VL.cpp viewers/OutputRules_VL.h
  viewers/OutputRun_VL.cpp viewers/OutputRun_VL.h
  viewers/OutputSummary_VL.cpp viewers/OutputSummary_VL.h
  viewers/OutputF_VL.cpp viewers/OutputF_VL.h)
