#!/bin/sh
# Builds everything with the tests in a build folder of its own and runs every test
# (offscreen; the screen tests start their own X server). Fails when no test ran.
set -e
cd "$(dirname "$0")/.."
./scripts/packages.sh
BUILD=build/test
JOBS="$(nproc)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$BUILD" -j "$JOBS"
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$JOBS" --timeout 600
