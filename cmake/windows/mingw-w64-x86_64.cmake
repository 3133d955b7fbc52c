# Cross-building the Windows program on Debian with MinGW-w64 (posix threads).
#
#   cmake -S . -B build-windows -G Ninja \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake \
#       -DNELVOR_WINDOWS_PREFIX=<folder holding the MinGW libpng and libjpeg>
#
# scripts/windows.sh does all of this.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NELVOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NELVOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NELVOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NELVOR_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW root and from the build-local prefix
# with the static libpng and libjpeg; programs are the build machine's.
set(NELVOR_WINDOWS_PREFIX "" CACHE PATH "Folder with the static MinGW libpng and libjpeg")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NELVOR_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${NELVOR_MINGW_TRIPLE})
if(NELVOR_WINDOWS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${NELVOR_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib's import library would make the program need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# The framework's CMake package lives on the build machine, outside the root path.
if(NOT JUCE_DIR)
    file(GLOB NELVOR_JUCE_PACKAGE LIST_DIRECTORIES true "/usr/lib/*/cmake/JUCE-*")
    if(NELVOR_JUCE_PACKAGE)
        list(GET NELVOR_JUCE_PACKAGE 0 NELVOR_JUCE_PACKAGE)
        set(JUCE_DIR "${NELVOR_JUCE_PACKAGE}" CACHE PATH "The framework's CMake package")
    endif()
endif()

# ctest runs the .exe files under wine; Debian keeps wine64 in wine's own folder.
find_program(NELVOR_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NELVOR_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${NELVOR_WINE64}")
endif()
