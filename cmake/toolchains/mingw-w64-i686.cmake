# 32-bit Windows, cross-compiled with mingw-w64. Built and linked only: this machine cannot run
# a 32-bit program, so no emulator is set and its tests are not run.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SORVANE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
