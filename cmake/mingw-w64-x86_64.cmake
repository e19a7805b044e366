# 64-bit Windows: textquest-x64.exe.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TQ_TRIPLE x86_64-w64-mingw32)
set(TQ_EXE_NAME textquest-x64 CACHE STRING "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
