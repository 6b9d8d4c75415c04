#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs every one of them (each fuzz/*Fuzzer.cpp is
# a program <name>_fuzzer seeded from fuzz/corpus/<name>/) for FUZZ_SECONDS each:
# 40 by default, which keeps six targets to about four minutes in CI; give more for a
# longer run on demand (FUZZ_SECONDS=600 fuzz/run.sh). FUZZ_TARGETS="obj_prototype
# shape_stream" runs only those. Inputs a run finds go to a scratch folder; a crash, leak
# or timeout fails the run and leaves the input in the build folder (FUZZ_BUILD,
# default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-40}
build=${FUZZ_BUILD:-build-fuzz}

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for source in fuzz/*Fuzzer.cpp; do
    # RibReaderFuzzer.cpp -> rib_reader
    name=$(basename "$source" Fuzzer.cpp | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr '[:upper:]' '[:lower:]')
    targets+=("$name")
  done
fi

cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# A fuzzer whose source has no program in fuzz/CMakeLists.txt would go unrun unnoticed.
defined=$(cmake --build "$build" --target help)
for target in "${targets[@]}"; do
  if ! grep -qw "${target}_fuzzer" <<<"$defined"; then
    echo "fuzz/run.sh: no ${target}_fuzzer program in fuzz/CMakeLists.txt" >&2
    exit 1
  fi
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

for target in "${targets[@]}"; do
  found=$(mktemp -d)
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  echo "fuzzing $target for ${seconds}s"
  # -close_fd_mask=2 silences the readers' one-line reports; sanitizer reports still
  # reach the terminal. New inputs go to the scratch folder, the first one named.
  "$build/bin/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$build/${target}-" \
    "$found" "${seeds[@]}"
  rm -rf "$found"
done
echo "fuzzing: no crash, leak or timeout in ${targets[*]}"
