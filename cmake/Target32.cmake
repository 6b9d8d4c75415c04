# Settings of the 32-bit build (HAIR_TARGET_32BIT): the compiler already has -m32 in its
# flags (see Static32.cmake). GoogleTest is compiled from Debian's sources, since the
# packaged libraries are 64-bit, and the test programs run under HAIR_32BIT_EMULATOR
# (qemu-i386) where the kernel does not run 32-bit programs itself.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "HAIR_TARGET_32BIT needs a 32-bit compiler (CMAKE_CXX_FLAGS=-m32)")
endif()
set(HAIR_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
# Debian's multilib puts the 32-bit libraries (zlib among them) here.
list(APPEND CMAKE_LIBRARY_PATH /usr/lib32)

if(HAIR_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The sources define the GTest::gtest and GTest::gtest_main names themselves.

  # Whether 32-bit programs run here is found out by the main build, which cannot be
  # misled into starting one through the shell (Static32.cmake).
  set(HAIR_32BIT_EMULATOR "" CACHE FILEPATH
      "Program that runs the 32-bit tests where the kernel runs no 32-bit programs (qemu-i386)")
  if(HAIR_32BIT_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HAIR_32BIT_EMULATOR})
    message(STATUS "32-bit tests run under ${HAIR_32BIT_EMULATOR}")
  endif()
endif()
