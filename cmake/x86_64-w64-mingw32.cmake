# 64-bit Windows with MinGW-w64: cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HAIR_MINGW_TRIPLE x86_64-w64-mingw32)
set(HAIR_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsToolchain.cmake)
