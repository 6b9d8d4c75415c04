#!/usr/bin/env bash
# Builds what the main job and the everyday programs need (the libraries, the bridges,
# the procedural, the generators, the shaper and the programs; no tests or benchmarks)
# and runs the main job on the bundled sample: hairrib turns the sample groom into an
# ASCII RIB file through the bridge beside it. scripts/test.sh builds in the same folder
# and adds the tests to what is built here.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "sample: installing what is missing, then building the libraries, bridges and programs"
echo "sample: (no tests) in build/, optimised with debug information; about 3 minutes on 2 cores"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAIR_BUILD_TESTS=OFF -DHAIR_BUILD_BENCHMARKS=OFF
cmake --build build -j"$(nproc)"
mkdir -p out
build/bin/hairrib examples/sample.hair out/sample.rib
echo "RIB written to out/sample.rib"
