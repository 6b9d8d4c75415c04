# Settings of the 32-bit build (HAIR_TARGET_32BIT): the compiler already has -m32 in its
# flags (see Static32.cmake). GoogleTest is compiled from Debian's sources, since the
# packaged libraries are 64-bit, and the test programs run under qemu-i386 where this
# kernel does not run 32-bit programs itself.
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

  try_run(runs compiles ${CMAKE_BINARY_DIR}/probe32 ${CMAKE_CURRENT_LIST_DIR}/probe32.c LINK_LIBRARIES z)
  if(NOT compiles)
    message(FATAL_ERROR "HAIR_TARGET_32BIT needs 32-bit zlib (Debian package lib32z1-dev)")
  endif()
  if(NOT runs EQUAL 0)
    find_program(QEMU_I386 qemu-i386)
    if(NOT QEMU_I386)
      message(FATAL_ERROR "32-bit programs do not run here and qemu-i386 is missing (package qemu-user)")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
    message(STATUS "32-bit tests run under ${QEMU_I386}")
  endif()
endif()
