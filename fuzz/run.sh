#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (FUZZ_SECONDS,
# default 60) from the committed seed corpus. Inputs it finds go to a scratch folder;
# a crash, leak or timeout fails the run and leaves the input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=build-fuzz

cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target rib_reader_fuzzer hair_loader_fuzzer

for target in rib_reader hair_loader; do
  found=$(mktemp -d)
  echo "fuzzing $target for ${seconds}s"
  # -close_fd_mask=2 silences the readers' one-line reports; sanitizer reports still
  # reach the terminal.
  "$build/bin/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$build/${target}-" \
    "$found" "fuzz/corpus/$target"
  rm -rf "$found"
done
echo "fuzzing: no crash, leak or timeout"
