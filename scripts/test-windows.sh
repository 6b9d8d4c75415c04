#!/usr/bin/env bash
# Builds the system for Windows with MinGW-w64 (Release) and runs its tests under Wine:
# the 64-bit tree (every deliverable and the test suite, build-windows) and the 32-bit
# tree (the bridge over the static RIB client and its tests, build-windows32), their
# tests in parallel. Where this machine cannot run 32-bit Windows programs (a 64-bit
# kernel without 32-bit support, and Wine without WoW64), the 32-bit tree is built and
# its bridge checked from its file alone, and the script says so. The script fails when
# any test of either tree fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh windows
jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release \
  "${launcher[@]}"
mkdir -p build-windows32
cmake -S . -B build-windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release \
  -DHAIR_TARGET_32BIT=ON "${launcher[@]}" 2>&1 | tee build-windows32/configure.log
cmake --build build-windows -j"$jobs"
# The 32-bit tree's tests need the bridge and its test programs, not the renderer
# library's shared builds.
cmake --build build-windows32 -j"$jobs" --target RiBridgeStatic RiBridgeStaticLibraryTest \
  RiBridgeStaticRecordingTest IPrmanWithoutRxOptionSlotsTest

# Each tree's Wine prefix is made once and its server kept up for the whole run; the
# servers go when the run ends, however it ends.
stop_servers() {
  for tree in build-windows build-windows32; do
    WINEPREFIX="$PWD/$tree/wine-prefix" wineserver -k 2>/dev/null || true
  done
}
trap stop_servers EXIT

status=0
ctest --test-dir build-windows --output-on-failure -j"$jobs" --timeout 600 > build-windows/ctest.log 2>&1 &
windows64=$!
ctest --test-dir build-windows32 --output-on-failure -j"$jobs" --timeout 600 > build-windows32/ctest.log 2>&1 &
windows32=$!
wait $windows64 || status=1
wait $windows32 || status=1
echo "== 32-bit Windows tree (build-windows32)"
cat build-windows32/ctest.log
if grep -q "runs no 32-bit Windows program" build-windows32/configure.log; then
  echo "NOTE: this machine cannot run 32-bit Windows programs (its kernel runs no 32-bit code and"
  echo "Wine has no 32-bit half here): the 32-bit tests were built, not run; only the bridge DLL"
  echo "was checked, from its file (RiBridgeStaticDllExportsItsFactoriesUndecorated)."
fi
echo "== 64-bit Windows tree (build-windows), under Wine"
cat build-windows/ctest.log
exit $status
