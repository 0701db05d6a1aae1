#!/bin/sh
# Builds and starts the local web edition that the embedded default points at
# (http://127.0.0.1:8088/api/), with the table list of the demo hotel, in a build folder of
# its own. Log in with Otel Id 1, Kullanıcı Kodu admin, Şifre secret. On the same port it
# answers as the demo's SMS gateways (Mobilus at /com.mobilus, TTMesaj at /service1.asmx;
# account CORVANA, company DM0001, password secret). It runs in the foreground, prints one
# line per request, and stops with Ctrl+C.
set -e
cd "$(dirname "$0")/.."
./scripts/packages.sh
BUILD=build/webpeer
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$BUILD" -j "$(nproc)" --target corvana-webpeer
exec "$BUILD/tests/webpeer/corvana-webpeer" --port 8088 --demo --log "$@"
