#!/usr/bin/env bash
# Configures, builds and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOZ_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2
