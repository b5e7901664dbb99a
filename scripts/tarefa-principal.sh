#!/usr/bin/env bash
# The main job: creates an installation with one company and its master data, registers the
# server, imports three bank statement files (OFX, Febraban 240 and ";"-separated text) through
# rivedu (started on demand), runs the automatic treasury and the accounting reconciliations and
# prints the statements.
#
# Uso: tarefa-principal.sh PASTA_DOS_PROGRAMAS PASTA_DOS_EXEMPLOS PASTA_DA_INSTALACAO
# The registry hives and the server's socket go inside the installation folder unless
# VOZ_REGISTRY_MACHINE, VOZ_REGISTRY_USER and VOZ_RIVEDU_SOCKET name others.
set -euo pipefail
programas="$1"
exemplos="$2"
DEMO="$3"
rm -rf "$DEMO"
mkdir -p "$DEMO/run"
chmod 700 "$DEMO/run"
export VOZ_REGISTRY_MACHINE="${VOZ_REGISTRY_MACHINE:-$DEMO/registro/machine.reg}"
export VOZ_REGISTRY_USER="${VOZ_REGISTRY_USER:-$DEMO/registro/user.reg}"
export VOZ_RIVEDU_SOCKET="${VOZ_RIVEDU_SOCKET:-$DEMO/run/rivedu.sock}"
vozreg="$programas/vozreg"
vozsuite="$programas/vozsuite"
rivedu="$programas/rivedu"
conciliacao="$programas/conciliacao"
empresa='Empresa Demonstração'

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
