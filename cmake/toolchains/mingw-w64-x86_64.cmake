# 64-bit Windows, cross-compiled with mingw-w64 and run under Wine (wine64) for the tests.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SORVANE_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# ctest and gtest_discover_tests start the test programs through Wine. Debian installs the
# 64-bit loader outside PATH.
find_program(SORVANE_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(SORVANE_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SORVANE_WINE64})
endif()
