#!/usr/bin/env bash
# Draws the picture of the bundled sample that the README shows (docs/sample.png) with
# hairview: the sheet of the front, side, top and perspective views. BUILD names the
# build folder (build by default); it is configured there first when it is not yet.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)" --target hairview
mkdir -p docs
"$build/bin/hairview" examples/sample.hair docs/sample.png --size 640x480 --view sheet
echo "picture written to docs/sample.png"
