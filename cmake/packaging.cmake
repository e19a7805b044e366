# What `cmake --install` puts in place and what CPack packs: one folder a
# player unpacks and plays from, with the game and its guide side by side.
#
#   Linux:   textquest-<version>-linux-<cpu>.tar.gz   textquest, README.txt
#   Windows: textquest-<version>-windows.zip          textquest-x64.exe,
#                                                     textquest-x86.exe, README.txt
#
# A MinGW build makes only one of the two Windows programs, so the Windows
# zip is packed from one build (tools/package.sh uses win64) with
# TQ_PACKAGE_COMPANION naming the other build's program, e.g.
#   -DTQ_PACKAGE_COMPANION=<build>/win32/textquest-x86.exe
# Without it the zip holds only this build's program and says so in its
# name, textquest-<version>-windows-x64.zip (or -x86): a single build still
# installs and packs a playable folder, but never one named as the whole
# Windows download. A companion is checked when it is installed: it must
# carry the other program's name and exist by then.

set(TQ_PACKAGE_COMPONENT game)
set(TQ_GUIDE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../packaging/README.txt)
get_filename_component(TQ_GUIDE_SOURCE ${TQ_GUIDE_SOURCE} ABSOLUTE)

# --- The name of the download -------------------------------------------

if(WIN32)
  set(TQ_WINDOWS_PROGRAMS textquest-x64.exe textquest-x86.exe)
  set(TQ_OWN_PROGRAM ${TQ_EXE_NAME}${CMAKE_EXECUTABLE_SUFFIX})
  set(TQ_PACKAGE_COMPANION "" CACHE FILEPATH
    "The other Windows build's program, installed beside this one so the package holds both")
  if(TQ_PACKAGE_COMPANION)
    get_filename_component(TQ_COMPANION_NAME "${TQ_PACKAGE_COMPANION}" NAME)
    set(TQ_WANTED_COMPANION ${TQ_WINDOWS_PROGRAMS})
    list(REMOVE_ITEM TQ_WANTED_COMPANION ${TQ_OWN_PROGRAM})
    list(LENGTH TQ_WANTED_COMPANION TQ_WANTED_COUNT)
    if(NOT TQ_WANTED_COUNT EQUAL 1 OR NOT TQ_COMPANION_NAME STREQUAL TQ_WANTED_COMPANION)
      message(FATAL_ERROR "TQ_PACKAGE_COMPANION is ${TQ_PACKAGE_COMPANION}; this build makes "
        "${TQ_OWN_PROGRAM}, so its companion must be the other Windows program, ${TQ_WANTED_COMPANION}")
    endif()
    set(TQ_PACKAGE_PLATFORM windows)
  else()
    # Only this build's program: the name says which one.
    string(REGEX MATCH "x64|x86" TQ_OWN_ARCH "${TQ_EXE_NAME}")
    if(NOT TQ_OWN_ARCH)
      set(TQ_OWN_ARCH ${CMAKE_SYSTEM_PROCESSOR})
    endif()
    set(TQ_PACKAGE_PLATFORM windows-${TQ_OWN_ARCH})
  endif()
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" TQ_PACKAGE_PLATFORM)
endif()
set(TQ_PACKAGE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${TQ_PACKAGE_PLATFORM})

# The game is a folder of its own, not something to spread over /usr/local
# or Program Files: a plain `cmake --install` fills a folder of the build,
# the same as the package's.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/${TQ_PACKAGE_NAME} CACHE PATH
    "Where `cmake --install` puts the game's folder" FORCE)
endif()

# --- The guide ----------------------------------------------------------

# One UTF-8 source; each package gets the copy its players' editors read
# best: LF and no byte order mark on Linux, CR LF with the UTF-8 byte order
# mark on Windows, where Notepad otherwise may not take the text as UTF-8.
# @PROJECT_VERSION@ in it becomes the version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TQ_GUIDE_SOURCE})
file(READ ${TQ_GUIDE_SOURCE} TQ_GUIDE_TEXT)
string(ASCII 239 187 191 TQ_UTF8_BOM)
string(REGEX REPLACE "^${TQ_UTF8_BOM}" "" TQ_GUIDE_TEXT "${TQ_GUIDE_TEXT}")
string(REPLACE "\r" "" TQ_GUIDE_TEXT "${TQ_GUIDE_TEXT}")
set(TQ_GUIDE ${CMAKE_BINARY_DIR}/packaging/README.txt)
if(WIN32)
  file(CONFIGURE OUTPUT ${TQ_GUIDE} CONTENT "${TQ_UTF8_BOM}${TQ_GUIDE_TEXT}" @ONLY NEWLINE_STYLE CRLF)
else()
  file(CONFIGURE OUTPUT ${TQ_GUIDE} CONTENT "${TQ_GUIDE_TEXT}" @ONLY NEWLINE_STYLE UNIX)
endif()

# --- What is installed --------------------------------------------------

# The programs go in as they were built and tested, not stripped.
if(WIN32 AND TQ_PACKAGE_COMPANION)
  # The companion is made by another build, possibly after this one was
  # configured: it is looked for when it is installed, before anything is.
  install(CODE "
    if(NOT EXISTS \"${TQ_PACKAGE_COMPANION}\")
      message(FATAL_ERROR \"The Windows package needs ${TQ_COMPANION_NAME} beside \"
        \"${TQ_OWN_PROGRAM}, but TQ_PACKAGE_COMPANION names ${TQ_PACKAGE_COMPANION}, \"
        \"which does not exist. Build the other Windows preset first, or configure \"
        \"this build with -DTQ_PACKAGE_COMPANION= to pack ${TQ_OWN_PROGRAM} alone.\")
    endif()" COMPONENT ${TQ_PACKAGE_COMPONENT})
endif()
install(TARGETS textquest RUNTIME DESTINATION . COMPONENT ${TQ_PACKAGE_COMPONENT})
if(WIN32 AND TQ_PACKAGE_COMPANION)
  install(PROGRAMS ${TQ_PACKAGE_COMPANION} DESTINATION . COMPONENT ${TQ_PACKAGE_COMPONENT})
endif()
install(FILES ${TQ_GUIDE} DESTINATION . COMPONENT ${TQ_PACKAGE_COMPONENT})

# --- The package --------------------------------------------------------

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A text role-playing adventure for the console, in Russian")
set(CPACK_PACKAGE_FILE_NAME ${TQ_PACKAGE_NAME})
# One top folder, named like the archive.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
# Only the game's own files, whatever else a build may have install rules for.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${TQ_PACKAGE_COMPONENT};/")
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)
