#!/usr/bin/env bash
# Builds the programs and lays out a demo installation in ./demo with one company, using only this
# checkout (the hives live in demo/, not in /etc).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null

DEMO="$PWD/demo"
export VOZ_REGISTRY_MACHINE="$DEMO/registro/machine.reg"
export VOZ_REGISTRY_USER="$DEMO/registro/user.reg"
vozreg=build/tools/vozreg/vozreg
vozsuite=build/suite/vozsuite
empresa='Empresa Demonstração'
"$vozsuite" instalar "$DEMO"
"$vozsuite" empresa "$empresa" --dados "$DEMO/empresas/demo/cl" --contabil "$DEMO/empresas/demo/cn" \
    --financeiro "$DEMO/empresas/demo/df"
"$vozsuite" carregar "$empresa" share/exemplos/empresa-demo.json

raiz='HKLM\SOFTWARE\VO Zerovire'
# The demo runs in June 2010: dates stop at 31/12/2026, so the program clock is pinned.
agora=$(date '+%d/%m/%Y;%H:%M:%S:000')
"$vozreg" set 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' \
    TQ_DATETIME "1;18/06/2010;09:00:00:000;$agora"

echo "Instalação de demonstração em $DEMO"
"$vozreg" export "$raiz"
