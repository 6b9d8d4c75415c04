# The 32-bit bridge over the static RIB client is a build of its own (-m32), configured and
# built as part of this one, with its tests run by CTest here. It needs Debian's multilib
# compilers and 32-bit zlib, and for its tests a way to run 32-bit programs; without them
# the main build goes on without it and says why.
option(HAIR_BUILD_32BIT "Build the 32-bit static-client bridge beside the main build" ON)
if(NOT HAIR_BUILD_32BIT)
  return()
endif()

# The probe is built as a 32-bit program and started by a 64-bit one with execve: a
# program the kernel cannot start must not reach a shell that would read it as a script.
set(probe_dir ${CMAKE_BINARY_DIR}/static32-probe)
try_compile(probe_builds ${probe_dir}/build ${CMAKE_CURRENT_LIST_DIR}/probe32.c
  COMPILE_DEFINITIONS -m32 LINK_OPTIONS -m32 LINK_LIBRARIES z COPY_FILE ${probe_dir}/probe32)
if(NOT probe_builds)
  message(STATUS "The 32-bit static-client bridge is not built: no 32-bit compiler or 32-bit zlib "
                 "here (Debian packages gcc-multilib, g++-multilib and lib32z1-dev)")
  return()
endif()
set(emulator "")
if(HAIR_BUILD_TESTS)
  try_run(probe_runs runner_builds ${probe_dir}/runner ${CMAKE_CURRENT_LIST_DIR}/probe32-runner.c
    ARGS ${probe_dir}/probe32)
  if(NOT probe_runs EQUAL 0)
    find_program(QEMU_I386 qemu-i386)
    if(NOT QEMU_I386)
      message(STATUS "The 32-bit static-client bridge is not built: this system does not run 32-bit "
                     "programs and qemu-i386 is missing (Debian package qemu-user)")
      return()
    endif()
    set(emulator ${QEMU_I386})
  endif()
endif()

# Only a build with tests runs 32-bit programs, so only it names the emulator.
set(test_args -DHAIR_BUILD_TESTS=${HAIR_BUILD_TESTS})
if(HAIR_BUILD_TESTS)
  list(APPEND test_args -DHAIR_32BIT_EMULATOR=${emulator})
endif()

include(ExternalProject)
ExternalProject_Add(static32
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/static32
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_C_FLAGS=-m32
    -DCMAKE_CXX_FLAGS=-m32
    -DHAIR_TARGET_32BIT=ON
    ${test_args}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
if(HAIR_BUILD_TESTS)
  add_test(NAME Static32Bridge
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR}/static32 --output-on-failure)
endif()

# Installed in a folder of its own under its bridge name, so that it can lie beside the
# 64-bit bridge of the same name in one install.
set(static32_bin ${CMAKE_BINARY_DIR}/static32/bin)
install(PROGRAMS ${static32_bin}/IPrman.so DESTINATION lib32)
install(FILES ${static32_bin}/IPrman.dll DESTINATION lib32)
set(HAIR_STATIC32_BUILT ON)
