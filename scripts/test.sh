#!/bin/sh
# Builds everything and runs every test (offscreen).
set -e
cd "$(dirname "$0")/.."
./scripts/packages.sh
BUILD="${BUILD_DIR:-build}"
JOBS="$(nproc)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS"
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 600
