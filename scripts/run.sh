#!/bin/sh
# Builds the program and starts it on the embedded default: SQLite company and setup
# databases beside the program (created on the first run), with a Database.Ini that
# points at them.
set -e
cd "$(dirname "$0")/.."
./scripts/packages.sh
BUILD="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build "$BUILD" -j "$(nproc)" --target CorvanaWebeAktar corvana-demo-db
"$BUILD/app/corvana-demo-db"
exec "$BUILD/app/CorvanaWebeAktar"
