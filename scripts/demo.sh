#!/usr/bin/env bash
# The main job on a demo installation in ./demo (nothing outside the checkout is touched): builds
# the programs, creates the installation with one company and its master data, registers the
# server, imports three bank statement files (OFX, Febraban 240 and ";"-separated text) through
# rivedu (started on demand), runs the automatic treasury reconciliation and prints the result.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null

DEMO="$PWD/demo"
rm -rf "$DEMO"
mkdir -p "$DEMO/run"
chmod 700 "$DEMO/run"
export VOZ_REGISTRY_MACHINE="$DEMO/registro/machine.reg"
export VOZ_REGISTRY_USER="$DEMO/registro/user.reg"
export VOZ_RIVEDU_SOCKET="$DEMO/run/rivedu.sock"
vozreg=build/tools/vozreg/vozreg
vozsuite=build/suite/vozsuite
rivedu=build/server/host/rivedu
conciliacao=build/client/cli/conciliacao
empresa='Empresa Demonstração'
exemplos=share/exemplos

"$vozsuite" instalar "$DEMO"
"$vozsuite" empresa "$empresa" --dados "$DEMO/empresas/demo/cl" --contabil "$DEMO/empresas/demo/cn" \
    --financeiro "$DEMO/empresas/demo/df"
"$vozsuite" carregar "$empresa" "$exemplos/empresa-demo.json"
"$rivedu" -RegServer
# The demo works in June 2010, the month of its sample data, so the program clock is pinned there.
agora=$(date '+%d/%m/%Y;%H:%M:%S:000')
"$vozreg" set 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' \
    TQ_DATETIME "1;30/06/2010;09:00:00:000;$agora"
echo "Instalação de demonstração em $DEMO"

periodo=(--inicio 01/06/2010 --fim 30/06/2010)
cp "$exemplos"/extrato-exemplo.ofx "$exemplos"/extrato-exemplo-febraban240.ret \
    "$exemplos"/extrato-exemplo.csv "$DEMO/"
echo
echo "== Importação do extrato OFX (Banco do Brasil, conta 3, filial 1)"
"$conciliacao" importar --empresa "$empresa" --leiaute "OFX/OFC" --arquivo "$DEMO/extrato-exemplo.ofx" \
    --filial 1 --conta 3 "${periodo[@]}"
echo
echo "== Importação do arquivo Febraban 240 (contas lidas do arquivo)"
# The file's second account is not one of the company's: its lines are refused (exit code 1).
"$conciliacao" importar --empresa "$empresa" --leiaute "Febraban 240" \
    --arquivo "$DEMO/extrato-exemplo-febraban240.ret" --filial 0 "${periodo[@]}" || [ $? -eq 1 ]
echo
echo "== Importação do extrato em texto separado por \";\" (Caixa, conta 4, filial 2)"
"$conciliacao" importar --empresa "$empresa" --leiaute "Texto separado por ; (CSV)" \
    --arquivo "$DEMO/extrato-exemplo.csv" --filial 2 --conta 4 "${periodo[@]}"
echo
echo "== Conciliação automática com a tesouraria"
"$conciliacao" conciliar --empresa "$empresa" --filial 1 --conta 3 "${periodo[@]}"
"$conciliacao" conciliar --empresa "$empresa" --filial 0 --conta 4 "${periodo[@]}"
echo
echo "== Conciliação contábil da conta 3 (filial 1)"
"$conciliacao" contabil --empresa "$empresa" --filial 1 --conta 3 "${periodo[@]}"
echo
echo "== Extrato da conta 3 em junho de 2010"
"$conciliacao" extrato --empresa "$empresa" --filial 1 --conta 3 "${periodo[@]}"
echo
echo "== Extrato da conta 4 em junho de 2010"
"$conciliacao" extrato --empresa "$empresa" --filial 0 --conta 4 "${periodo[@]}"
