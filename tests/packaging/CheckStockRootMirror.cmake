# Runs scripts/stock-root.sh over apt source folders made here, in place of the machine's /etc/apt: the
# root is made from the Debian mirror those sources name, and where they name none the script makes
# nothing and leaves its reason for the tests that need the root. A debootstrap of its own on the
# path stands in for Debian's (it tells the mirror it was given and fails), so nothing is downloaded.
# Usage: cmake -DSCRIPT=<scripts/stock-root.sh> -DWORK_DIR=<a folder of its own> -P CheckStockRootMirror.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SCRIPT OR NOT WORK_DIR)
  message(FATAL_ERROR "SCRIPT and WORK_DIR must be set")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/bin")
file(WRITE "${WORK_DIR}/bin/debootstrap" "#!/bin/sh\necho \"E: asked for the mirror $5\"\nexit 1\n")
file(CHMOD "${WORK_DIR}/bin/debootstrap" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(failures "")

# One run over the apt folder `name` holding `file` with `text` (none when file is empty); `expected`
# must be the reason the script leaves for the root.
function(check_run name file text expected)
  set(apt "${WORK_DIR}/${name}/apt")
  set(cache "${WORK_DIR}/${name}/cache")
  file(MAKE_DIRECTORY "${apt}/sources.list.d" "${cache}")
  if(file)
    file(WRITE "${apt}/${file}" "${text}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK_DIR}/bin:$ENV{PATH}" "VL_STOCK_ROOT_APT_DIR=${apt}"
            bash "${SCRIPT}" debian12 "${cache}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(why "")
  if(EXISTS "${cache}/debian12.why")
    file(READ "${cache}/debian12.why" why)
    string(STRIP "${why}" why)
  endif()
  string(REPLACE "@APT@" "${apt}" expected "${expected}")
  string(REPLACE "@CACHE@" "${cache}" expected "${expected}")
  if(NOT code EQUAL 0)
    list(APPEND failures "${name}: the script ended with ${code}: ${err}")
  elseif(NOT why STREQUAL expected)
    list(APPEND failures "${name}: the reason left is\n    ${why}\n  not\n    ${expected}")
  elseif(EXISTS "${cache}/debian12")
    list(APPEND failures "${name}: a root was made")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(none "this machine's apt sources (@APT@/sources.list and @APT@/sources.list.d/) name no Debian mirror to make the root from")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
# Only root gets as far as debootstrap; anyone else is told that making the root needs root.
if(uid STREQUAL "0")
  set(tried "debootstrap of bookworm from http://mirror.invalid/debian failed: E: asked for the mirror http://mirror.invalid/debian (log: @CACHE@/debian12.new.log)")
else()
  set(tried "making the root needs root (debootstrap); run scripts/stock-root.sh debian12 as root")
endif()

check_run(no-sources "" "" "${none}")
check_run(other-archives "sources.list.d/extra.sources"
  "Types: deb\nURIs: http://mirror.invalid/debian-security\nSuites: bookworm-security\nComponents: main\n"
  "${none}")
check_run(deb822 "sources.list.d/debian.sources"
  "Types: deb\nURIs: http://mirror.invalid/debian\nSuites: bookworm\nComponents: main\n" "${tried}")
check_run(one-line "sources.list" "deb [signed-by=/usr/share/keyrings/k.gpg] http://mirror.invalid/debian/ bookworm main\n"
  "${tried}")

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "stock-root.sh:\n  ${report}")
endif()
message(STATUS "stock-root.sh takes its mirror from the apt sources alone")
