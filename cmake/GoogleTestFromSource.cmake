# GoogleTest compiled from Debian's sources (package googletest) for a target whose
# packaged libraries do not exist: 32-bit Linux, Windows. The sources define the
# GTest::gtest and GTest::gtest_main names themselves.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
