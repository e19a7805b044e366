# 32-bit Windows: textquest-x86.exe.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TQ_TRIPLE i686-w64-mingw32)
set(TQ_EXE_NAME textquest-x86 CACHE STRING "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
