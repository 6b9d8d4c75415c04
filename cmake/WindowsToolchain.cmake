# What the two MinGW-w64 toolchain files share; HAIR_MINGW_TRIPLE names the tool chain.
# The -posix compilers are the ones whose C++ library has std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${HAIR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HAIR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HAIR_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${HAIR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# printf and friends as the C standard has them (%zu, %lld, "%g"), not as msvcrt.dll
# has them: a program's messages and files read the same on every platform.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")

# A DLL or program of ours needs nothing of the tool chain at run time: the C and C++
# runtimes, winpthread and zlib are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)

# Test programs run under Wine (HAIR_WINE_LOADER, the 64- or 32-bit loader), with a
# prefix of their own inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix ${HAIR_WINE_LOADER})
