#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build (which also builds and
# tests the 32-bit bridge), once more with the address and undefined-behaviour
# sanitizers, the RIB writer's threads under the thread sanitizer, then fuzzes the
# readers of outside input for a bounded time; last, builds the system for Windows and
# runs its tests under Wine (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# The same folder and build type as scripts/sample.sh, which builds no tests: what it
# built is used again here, and the tests and benchmarks are added to it.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAIR_BUILD_TESTS=ON -DHAIR_BUILD_BENCHMARKS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

# The 32-bit build already ran its tests above; it is not built again here.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DHAIR_SANITIZE=ON -DHAIR_BUILD_BENCHMARKS=OFF \
  -DHAIR_BUILD_32BIT=OFF
cmake --build build-sanitize -j"$jobs"
# A test runs a second time only when its first run failed: the leak checker's own
# thread has been seen to crash at exit on a loaded machine ("Tracer caught signal 11"),
# which says nothing of the code. A fault of ours fails both runs.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 900 --repeat until-pass:2

# The writer's thread pool and what runs on it, and the hair file's reading on several
# threads, under the thread sanitizer: only those test programs are built, which keeps
# this to a few minutes.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAIR_BUILD_BENCHMARKS=OFF -DHAIR_BUILD_32BIT=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j"$jobs" --target ri_parallel_tests hair_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 300 \
  -R '^(ThreadPool|ParallelWriting|HairFileTest)\.'

# The RIB reader and the HAIR loader under libFuzzer, for a bounded time each.
bash fuzz/run.sh

# The Windows builds, 64- and 32-bit, and their tests under Wine.
bash scripts/test-windows.sh
