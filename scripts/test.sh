#!/bin/sh
# Builds everything with the tests in a build folder of its own and runs every test
# (offscreen; the screen tests start their own X server). Fails when no test ran. Then
# builds the fuzz targets and runs each for 20 seconds on its seed corpus.
set -e
cd "$(dirname "$0")/.."
./scripts/packages.sh
BUILD=build/test
JOBS="$(nproc)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$BUILD" -j "$JOBS"
(cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$JOBS" --timeout 600)
FUZZ_BUILD_DIR=build/fuzz ./scripts/fuzz.sh 20
