# clang for the libFuzzer targets (the `fuzz` preset): the system's clang++,
# or the newest of the versioned ones Debian installs side by side. Give
# -DCMAKE_CXX_COMPILER=... to choose another.
find_program(CMAKE_CXX_COMPILER NAMES clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++-14
  REQUIRED)
