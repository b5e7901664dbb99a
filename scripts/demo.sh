#!/usr/bin/env bash
# The main job on a demo installation in ./demo (nothing outside the checkout is touched but the
# Debian packages it installs when missing): builds the programs it runs (the tests are for
# scripts/test.sh), then runs scripts/tarefa-principal.sh with them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
echo "Compilando os programas (na primeira vez leva alguns minutos)..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target rivedu conciliacao vozreg vozsuite razuda >/dev/null
mkdir -p build/bin
for programa in tools/vozreg/vozreg suite/vozsuite server/host/rivedu client/cli/conciliacao \
    client/razuda/razuda; do
    ln -sf "$PWD/build/$programa" build/bin/
done
bash scripts/tarefa-principal.sh "$PWD/build/bin" share/exemplos "$PWD/demo"
