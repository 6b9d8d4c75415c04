#!/usr/bin/env bash
# Builds the project and runs the main job on the bundled sample: hairrib turns the
# sample groom into an ASCII RIB file through the bridge beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
mkdir -p out
build/bin/hairrib examples/sample.hair out/sample.rib
echo "RIB written to out/sample.rib"
