#!/bin/sh
# Builds the program, installs it into its program folder and starts it there on the
# embedded default: SQLite company and setup databases in the program folder (created on
# the first run), with a Database.Ini that points at them.
#
#   ./scripts/run.sh              build, install and start
#   ./scripts/run.sh --no-start   build and install only
#
# The program folder is $PROGRAM_DIR, by default ~/CorvanaWebAktarim. It holds the
# hotel's data, so it lives outside the build folder: cleaning a build never touches it.
set -e
cd "$(dirname "$0")/.."
./scripts/packages.sh
BUILD=build/run
PROGRAM_DIR="${PROGRAM_DIR:-$HOME/CorvanaWebAktarim}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build "$BUILD" -j "$(nproc)" --target CorvanaWebeAktar corvana-demo-db
# Installed stripped: the program folder holds the program, not its debug information.
cmake --install "$BUILD" --prefix "$PROGRAM_DIR" --component program --strip
"$PROGRAM_DIR/corvana-demo-db"
if [ "$1" = "--no-start" ]; then
  echo "Installed in $PROGRAM_DIR"
  exit 0
fi
cd "$PROGRAM_DIR"
exec ./CorvanaWebeAktar
