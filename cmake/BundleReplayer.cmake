# Script mode (cmake -P): lays out the replayer that publishing copies into every show, so that a show
# plays on a Linux desktop without Vellumark:
#   ELEMENTS/Start.exe            the replayer, stripped of debug information
#   ELEMENTS/qt.conf              part of the show's layout; not read (the replayer's Qt configuration
#                                 is built into it: apps/start/BuiltInQt.conf)
#   ELEMENTS/StartLibs/           every library the replayer and its plugins load, stripped, except
#                                 the desktop's own (cmake/HostLibraries.cmake)
#   ELEMENTS/StartLibs/plugins/   the Qt plugins it loads, in Qt's folders
# The replayer finds the libraries through its run path ($ORIGIN/StartLibs).
#
# Variables: REPLAYER (the built replayer), ELEMENTS (the folder to fill), PLUGINS (a ;-list of
# "<Qt plugin folder>=<plugin file>"), STRIP (the strip program), HOST_LIBRARIES (the list's file).
foreach(var REPLAYER ELEMENTS PLUGINS STRIP HOST_LIBRARIES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BundleReplayer: ${var} not given")
  endif()
endforeach()
include(${HOST_LIBRARIES})

set(libs ${ELEMENTS}/StartLibs)
set(plugin_files)
foreach(entry IN LISTS PLUGINS)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 1 file)
  list(APPEND plugin_files ${file})
endforeach()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${REPLAYER}
  MODULES ${plugin_files}
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved
  CONFLICTING_DEPENDENCIES_PREFIX conflicting
  PRE_EXCLUDE_REGEXES ${VL_HOST_LIBRARIES})
if(unresolved)
  message(FATAL_ERROR "BundleReplayer: the replayer needs libraries this computer lacks: ${unresolved}")
endif()
if(conflicting_FILENAMES)
  message(FATAL_ERROR "BundleReplayer: libraries found twice: ${conflicting_FILENAMES}")
endif()

# A fresh folder each time, so that a library the replayer no longer loads does not travel.
file(REMOVE_RECURSE ${libs})
file(MAKE_DIRECTORY ${libs}/plugins)

# Copies `from` (following links) to `to` and strips the copy.
function(copy_stripped from to)
  get_filename_component(folder ${to} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(REMOVE ${to})
  file(COPY_FILE ${from} ${to})
  execute_process(COMMAND ${STRIP} --strip-unneeded ${to} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "BundleReplayer: cannot strip ${to}")
  endif()
endfunction()

foreach(library IN LISTS resolved)
  get_filename_component(name ${library} NAME)
  copy_stripped(${library} ${libs}/${name})
endforeach()
foreach(entry IN LISTS PLUGINS)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 kind)
  list(GET parts 1 file)
  get_filename_component(name ${file} NAME)
  copy_stripped(${file} ${libs}/plugins/${kind}/${name})
endforeach()
file(WRITE ${ELEMENTS}/qt.conf "[Paths]\nPrefix = StartLibs\nPlugins = plugins\n")
# The replayer last: publishing and the editor's previews take Start.exe as the sign of a laid-out
# folder.
copy_stripped(${REPLAYER} ${ELEMENTS}/Start.exe)
