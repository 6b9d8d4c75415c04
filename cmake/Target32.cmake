# Settings of the 32-bit build (HAIR_TARGET_32BIT): the compiler already has -m32 in its
# flags (see Static32.cmake). GoogleTest is compiled from Debian's sources, since the
# packaged libraries are 64-bit Linux ones, and the test programs run under HAIR_32BIT_EMULATOR
# (qemu-i386) where the kernel does not run 32-bit programs itself.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "HAIR_TARGET_32BIT needs a 32-bit compiler (CMAKE_CXX_FLAGS=-m32)")
endif()
set(HAIR_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
if(NOT WIN32)
  # Debian's multilib puts the 32-bit libraries (zlib among them) here.
  list(APPEND CMAKE_LIBRARY_PATH /usr/lib32)
endif()

if(HAIR_BUILD_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/GoogleTestFromSource.cmake)

  # Whether 32-bit programs run here is found out by the main build, which cannot be
  # misled into starting one through the shell (Static32.cmake).
  set(HAIR_32BIT_EMULATOR "" CACHE FILEPATH
      "Program that runs the 32-bit tests where the kernel runs no 32-bit programs (qemu-i386)")
  if(HAIR_32BIT_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HAIR_32BIT_EMULATOR})
    message(STATUS "32-bit tests run under ${HAIR_32BIT_EMULATOR}")
  endif()
endif()

# A 64-bit Linux kernel without 32-bit support, or Wine without its 32-bit half, runs no
# 32-bit Windows program. A probe finds out (within a minute: Wine may try long); where
# it cannot run, the test programs are built and not run, and what can be told of the
# bridge from its file alone is still checked.
if(HAIR_BUILD_TESTS AND WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(probe_dir ${CMAKE_BINARY_DIR}/windows32-probe)
  try_compile(probe_builds ${probe_dir}/build ${CMAKE_CURRENT_LIST_DIR}/probe-windows.c
    COPY_FILE ${probe_dir}/probe.exe)
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${probe_dir}/probe.exe
    OUTPUT_VARIABLE probe_output ERROR_QUIET RESULT_VARIABLE probe_status TIMEOUT 60)
  if(probe_builds AND probe_output MATCHES "probe ran")
    set(HAIR_TESTS_RUNNABLE ON)
  else()
    set(HAIR_TESTS_RUNNABLE OFF)
    message(STATUS "This machine runs no 32-bit Windows program (${CMAKE_CROSSCOMPILING_EMULATOR}): "
                   "the 32-bit tests are built but not run; the bridge DLL is checked from its file")
  endif()
endif()
