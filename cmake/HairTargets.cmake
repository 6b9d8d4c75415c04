# Shared helpers for the modules' CMakeLists.

# hair_add_test(NAME SOURCES... [LIBS ...] [TEST_PREFIX prefix]): a GoogleTest program
# under CTest, run from build/bin so that it finds the libraries beside it. The prefix keeps
# test names apart when one test source is built into several programs.
function(hair_add_test name)
  if(NOT HAIR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TEST_PREFIX" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main test_support ${ARG_LIBS})
  if(DEFINED HAIR_TESTS_RUNNABLE AND NOT HAIR_TESTS_RUNNABLE)
    return()  # built, for a machine that can run it
  endif()
  # A cross build lists a program's tests when CTest runs, under the emulator, so that
  # building needs no emulator at all.
  if(CMAKE_CROSSCOMPILING)
    set(discovery PRE_TEST)
  else()
    set(discovery POST_BUILD)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${ARG_TEST_PREFIX}" DISCOVERY_MODE ${discovery})
endfunction()

# hair_install(TARGETS...): programs and libraries land side by side in the install
# folder, as they sit in build/bin. The file names of the libraries are kept in the
# global property HAIR_INSTALLED_LIBRARIES, so that a test can look at every one.
function(hair_install)
  install(TARGETS ${ARGN} RUNTIME DESTINATION . LIBRARY DESTINATION .)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      set_property(GLOBAL APPEND PROPERTY HAIR_INSTALLED_LIBRARIES "$<TARGET_FILE_NAME:${target}>")
    endif()
  endforeach()
endfunction()

# hair_export_only(TARGET [C names...] [CXX patterns...]): the library offers the loader
# these names and nothing else, through a linker version script. Neither the library
# templates its code instantiates nor the code of static libraries linked into it may
# bind to anything in the process that loads it, and no other module's copy may bind to
# them. C names are plain symbol names (a trailing * matches any ending); CXX patterns
# match demangled names ("HairRender::*").
#
# A Windows DLL exports exactly what its code marks __declspec(dllexport) (HAIR_EXPORT,
# RI_API, ...), so there is no script to write; library_exports_tests reads each
# installed DLL's export table from its PE file and holds it to the same names.
function(hair_export_only target)
  cmake_parse_arguments(ARG "" "" "C;CXX" ${ARGN})
  if(WIN32)
    return()
  endif()
  set(text "{\n  global:\n")
  foreach(name ${ARG_C})
    string(APPEND text "    ${name};\n")
  endforeach()
  if(ARG_CXX)
    string(APPEND text "    extern \"C++\" {\n")
    foreach(pattern ${ARG_CXX})
      string(APPEND text "      ${pattern};\n")
    endforeach()
    string(APPEND text "    };\n")
  endif()
  string(APPEND text "  local:\n    *;\n};\n")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  # Written only when it changes, so that the library is linked again only then.
  file(CONFIGURE OUTPUT ${script} CONTENT "${text}")
  target_link_options(${target} PRIVATE -Wl,--version-script=${script})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# hair_windows_name(TARGET NAME): the system names some libraries by their Windows file
# names ("corvaneDSO.dll" in RIB, "corvaneMaya.mll" for a host), and a renderer or host looks
# such a name up as given. A link of that name beside the library, in build/bin and in the
# install, lets the lookup find it on Linux without steps of the user's own.
#
# On Windows the library itself carries that name: ".dll" is the platform's own ending, and
# ".mll" replaces it.
function(hair_windows_name target name)
  if(WIN32)
    get_filename_component(ending ${name} LAST_EXT)
    set_target_properties(${target} PROPERTIES SUFFIX ${ending})
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_DIR:${target}>/${name}
    VERBATIM)
  install(FILES $<TARGET_FILE_DIR:${target}>/${name} DESTINATION .)
endfunction()

# hair_add_benchmark(NAME SOURCES... [LIBS ...]): a Google Benchmark program; built, not
# run by CI.
function(hair_add_benchmark name)
  if(NOT HAIR_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# hair_add_subfolders(): adds every subfolder that has a CMakeLists.txt, in name order, so
# that a folder of programs or stand-ins grows by adding a folder.
macro(hair_add_subfolders)
  file(GLOB hair_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT hair_children)
  foreach(hair_child ${hair_children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${hair_child}/CMakeLists.txt)
      add_subdirectory(${hair_child})
    endif()
  endforeach()
endmacro()
