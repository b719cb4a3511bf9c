# The CMake toolchain for 64-bit Windows with Debian's MinGW-w64 cross compilers (the posix
# thread model, whose C++ library has std::thread and std::mutex). Qt for Windows is built
# with it (dist/windows/build-qt.sh) and so is Vexilo, through the qt.toolchain.cmake of that
# Qt, which loads this file first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# Windows 10 and later.
set(CMAKE_SYSTEM_VERSION 10)

set(VEXILO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEXILO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXILO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXILO_MINGW_TRIPLET}-windres)

# Libraries, headers and CMake packages only from the MinGW tree (and from the prefixes
# that a project adds to CMAKE_FIND_ROOT_PATH, such as Qt's), never from the build
# machine's /usr; programs (the host's Qt tools, perl) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VEXILO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
