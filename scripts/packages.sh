#!/bin/sh
# Installs the Debian packages the build and the tests need.
# One package a line, so that additions never collide.
set -e
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
PACKAGES="
qt6-base-dev
libqt6sql6-sqlite
libqt6sql6-odbc
qt6-charts-dev
libqt6opengl6-dev
unixodbc-dev
tdsodbc
libcurl4-openssl-dev
libxlsxwriter-dev
libminizip-dev
libsodium-dev
libsqlite3-dev
libgtest-dev
cmake
ninja-build
g++
ccache
fonts-dejavu-core
fonts-liberation
openssl
zlib1g-dev
cups-client
cups-daemon
python3-aiosmtpd
poppler-utils
libicu-dev
xvfb
libxcb1-dev
libsane-dev
libsane1
libqrencode-dev
zbar-tools
clang
libclang-rt-14-dev
libzip-dev
qt6-image-formats-plugins
python3
libarchive-dev
python3-pyftpdlib
python3-openssl
"
# shellcheck disable=SC2086
if ! dpkg -s $PACKAGES >/dev/null 2>&1; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q $PACKAGES
fi
