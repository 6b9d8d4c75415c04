# 32-bit Windows with MinGW-w64, for the bridge over the static RIB client:
# cmake -S . -B build-windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HAIR_MINGW_TRIPLE i686-w64-mingw32)
set(HAIR_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsToolchain.cmake)
