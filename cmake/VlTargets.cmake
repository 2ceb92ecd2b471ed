# Compile settings are set per target, never per directory.

function(vl_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(VL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(VL_FUZZ)
    # Instrument the libraries the fuzzers link, so coverage guides them through our code. The
    # programs and tools that link the same libraries take the sanitizer runtimes, which also answer
    # the coverage calls; only the fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt).
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# vl_library(NAME FOLDER SOURCES... ) - a static library of the project, its folder on the include path.
function(vl_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  vl_target_defaults(${name})
  if(VL_SANITIZE)
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# vl_test(NAME [WIDGETS] [TIMEOUT SECONDS] SOURCES... LIBS...) - one GoogleTest program, registered with
# CTest test by test (one process per test, so each runs in its own sandbox), each allowed 120 s unless
# TIMEOUT says otherwise. WIDGETS gives it a QApplication, otherwise it gets an offscreen
# QGuiApplication.
function(vl_test name)
  cmake_parse_arguments(ARG "WIDGETS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_WIDGETS)
    set(main vl_test_main_widgets)
  else()
    set(main vl_test_main_gui)
  endif()
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:${main}>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${main} vl_test_support GTest::gtest GTest::gmock)
  vl_target_defaults(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Fails the configure step when TARGET can reach FORBIDDEN through its link libraries.
function(vl_forbid_link target forbidden)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL forbidden)
      message(FATAL_ERROR "${target} must not depend on ${forbidden}")
    endif()
    if(TARGET ${current})
      get_target_property(aliased ${current} ALIASED_TARGET)
      if(aliased)
        list(APPEND queue ${aliased})
      endif()
      get_target_property(type ${current} TYPE)
      get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(more ${current} LINK_LIBRARIES)
        if(more)
          list(APPEND libs ${more})
        endif()
      endif()
      foreach(lib IN LISTS libs)
        if(lib AND NOT lib MATCHES "^\\$<")
          list(APPEND queue ${lib})
        endif()
      endforeach()
    endif()
  endwhile()
endfunction()

# The editor's folders and which of them each may include: base includes no other folder, project
# only base, the areas never main or app (the main window knows them, not the other way round), and
# main never app. Fails the configure step when TARGET, whose sources belong to FOLDER (or which
# tests it), can reach the library of a folder FOLDER may not include.
function(vl_editor_rules target folder)
  set(areas browsers pages frame viewers tools)
  if(folder STREQUAL "base")
    set(forbidden project ${areas} main app)
  elseif(folder STREQUAL "project")
    set(forbidden ${areas} main app)
  elseif(folder IN_LIST areas)
    set(forbidden main app)
  elseif(folder STREQUAL "main")
    set(forbidden app)
  elseif(folder STREQUAL "app")
    set(forbidden "")
  else()
    message(FATAL_ERROR "${folder} is no folder of the editor")
  endif()
  foreach(other IN LISTS forbidden)
    vl_forbid_link(${target} vl_editor_${other})
  endforeach()
endfunction()
