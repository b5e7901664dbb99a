#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures, builds and runs every test with
# CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOZ_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2
