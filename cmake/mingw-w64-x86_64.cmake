# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix): the POSIX
# thread model, for std::thread and std::mutex. The command-line tools are linked statically, so
# that they need no DLL beside them on a bare Windows; the window links Qt's DLLs and so takes
# MinGW's runtime DLLs with them (ZiploOptions.cmake). Wine runs them here, for the tests.
#   -DZIPLO_QT_PREFIX=DIR  Qt 6 built for MinGW-w64 (scripts/build windows finds or unpacks it)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZIPLO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZIPLO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZIPLO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZIPLO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZIPLO_MINGW_TRIPLET})
if(ZIPLO_QT_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZIPLO_QT_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIPLO_QT_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run through Wine, in the prefix that tests/windows/with-wine.sh makes.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh)
