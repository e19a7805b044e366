# Which part of the game may include which: run as a test of the unit suite,
#   cmake -DTQ_SOURCE_DIR=<repository> -P tests/layers.cmake
# and failing, with every include that breaks a rule, when one does.
#
# The layers point one way: console <- hero <- combat, hero <- save, and
# combat, save <- app. A platform folder (src/platform/<system>) may include
# the console, the save layer, its own folder and the shared stdio backend
# (not the web), never the story. Nothing but main includes a platform
# header, and no test does: the game reaches its system through
# console/platform.h and save/folder_io.h. Outside src/platform no source
# includes a system header (an angle-bracket name ending in .h). The entry
# points are main and the browser program's second one, the page's "load a
# save" (app/save_import_web.cpp), which the page calls as the system calls
# main: they may include the platforms and their system's headers.

cmake_minimum_required(VERSION 3.20)

if(NOT TQ_SOURCE_DIR)
  message(FATAL_ERROR "layers.cmake: give -DTQ_SOURCE_DIR=<repository>")
endif()

set(allowed_console console)
set(allowed_hero console hero)
set(allowed_combat console hero combat)
set(allowed_save console hero save)
set(allowed_app console hero combat save app)
set(allowed_platform/stdio console platform/stdio)
set(allowed_platform/posix console save platform/stdio platform/posix)
set(allowed_platform/windows console save platform/stdio platform/windows)
set(allowed_platform/web console save platform/web)

# The part a path below src/ (or an include's name) is in: its first folder,
# or for the platforms their first two.
function(part_of path out)
  if(path MATCHES "^platform/([^/]+)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(broken "")
set(checked 0)

file(GLOB_RECURSE game_sources RELATIVE ${TQ_SOURCE_DIR}/src
  ${TQ_SOURCE_DIR}/src/*.h ${TQ_SOURCE_DIR}/src/*.cpp)
foreach(source ${game_sources})
  part_of(${source} part)
  if(NOT DEFINED allowed_${part})
    list(APPEND broken "src/${source}: in no layer the check knows (src/${part})")
    continue()
  endif()
  set(allowed ${allowed_${part}})
  set(entry_point OFF)
  if(source STREQUAL "app/main.cpp" OR source STREQUAL "app/save_import_web.cpp")
    list(APPEND allowed platform/stdio platform/posix platform/windows platform/web)
    set(entry_point ON)
  endif()
  string(REPLACE ";" ", " allowed_text "${allowed}")
  file(STRINGS ${TQ_SOURCE_DIR}/src/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    math(EXPR checked "${checked} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(name ${CMAKE_MATCH_1})
      part_of(${name} included)
      if(NOT included IN_LIST allowed)
        list(APPEND broken "src/${source}: #include \"${name}\" (${part} may include only ${allowed_text})")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+\\.h)>" AND NOT part MATCHES "^platform/"
           AND NOT entry_point)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" header "${line}")
      list(APPEND broken "src/${source}: #include ${header} (a system header outside src/platform)")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE test_sources RELATIVE ${TQ_SOURCE_DIR}
  ${TQ_SOURCE_DIR}/tests/*.h ${TQ_SOURCE_DIR}/tests/*.cpp
  ${TQ_SOURCE_DIR}/fuzz/*.h ${TQ_SOURCE_DIR}/fuzz/*.cpp)
foreach(source ${test_sources})
  file(STRINGS ${TQ_SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/")
  foreach(line ${lines})
    list(APPEND broken "${source}: ${line} (a test reaches the system through console/platform.h and save/folder_io.h)")
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "layers.cmake: no include found under ${TQ_SOURCE_DIR}/src")
endif()
if(broken)
  list(JOIN broken "\n  " report)
  message(FATAL_ERROR "Includes against the layers:\n  ${report}")
endif()
message(STATUS "layers.cmake: ${checked} includes checked, all in order")
