# Cross build for Windows with Debian's MinGW-w64 compilers; included by the
# toolchain file of each build with TQ_TRIPLE and CMAKE_SYSTEM_PROCESSOR set.
set(CMAKE_SYSTEM_NAME Windows)
find_program(CMAKE_CXX_COMPILER NAMES ${TQ_TRIPLE}-g++-posix ${TQ_TRIPLE}-g++ REQUIRED)
# C only for GoogleTest's own project() in the Windows test builds.
find_program(CMAKE_C_COMPILER NAMES ${TQ_TRIPLE}-gcc-posix ${TQ_TRIPLE}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${TQ_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TQ_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
