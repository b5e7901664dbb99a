#!/usr/bin/env bash
# The main job: creates an installation with one company and its master data, registers the
# server, imports the June 2010 statements of the company's three bank accounts (an OFX of Banco do
# Brasil, a Febraban 240 file of Itaú and a ";"-separated text of Caixa Econômica) through rivedu
# (started on demand), records each statement's balances, and for each account runs the automatic
# treasury reconciliation and the accounting reconciliation, prints the statement and writes and
# shows the bank reconciliation report.
#
# Uso: tarefa-principal.sh PASTA_DOS_PROGRAMAS PASTA_DOS_EXEMPLOS PASTA_DA_INSTALACAO
# The registry hives and the server's socket go inside the installation folder unless
# VOZ_REGISTRY_MACHINE, VOZ_REGISTRY_USER and VOZ_RIVEDU_SOCKET name others.
set -euo pipefail
programas="$1"
exemplos="$2"
DEMO="$3"
rm -rf "$DEMO"
export VOZ_REGISTRY_MACHINE="${VOZ_REGISTRY_MACHINE:-$DEMO/registro/machine.reg}"
export VOZ_REGISTRY_USER="${VOZ_REGISTRY_USER:-$DEMO/registro/user.reg}"
export VOZ_RIVEDU_SOCKET="${VOZ_RIVEDU_SOCKET:-$DEMO/run/rivedu.sock}"
vozreg="$programas/vozreg"
vozsuite="$programas/vozsuite"
rivedu="$programas/rivedu"
conciliacao="$programas/conciliacao"
empresa='Empresa Demonstração'

# The installation makes its folder, closed to other users (or open to the vozerovire group only).
"$vozsuite" instalar "$DEMO"
mkdir -p "$DEMO/run"
chmod 700 "$DEMO/run"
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
echo "== Importação do extrato OFX do Banco do Brasil (conta 3, filial 1)"
"$conciliacao" importar --empresa "$empresa" --leiaute "OFX/OFC" --arquivo "$DEMO/extrato-exemplo.ofx" \
    --filial 1 --conta 3 "${periodo[@]}"
echo
echo "== Importação do arquivo Febraban 240 do Itaú (contas lidas do arquivo)"
# The file also holds a second Itaú account of the company that is not registered here: its lines
# are refused (exit code 1) and listed in ArqErros.txt.
"$conciliacao" importar --empresa "$empresa" --leiaute "Febraban 240" \
    --arquivo "$DEMO/extrato-exemplo-febraban240.ret" --filial 0 "${periodo[@]}" || [ $? -eq 1 ]
echo
echo "== Importação do extrato em texto separado por \";\" da Caixa Econômica (conta 4, filial 20)"
"$conciliacao" importar --empresa "$empresa" --leiaute "Texto separado por ; (CSV)" \
    --arquivo "$DEMO/extrato-exemplo.csv" --filial 20 --conta 4 "${periodo[@]}"

# One account's month: the statement's balances as the bank gives them (the OFX carries the closing
# balance, the Febraban 240 file and the text both balances), the automatic reconciliation with
# the treasury, the accounting reconciliation and the statement.
# Uso: mes_da_conta NOME FILIAL CONTA SALDO_ANTERIOR SALDO_ATUAL PENDENCIAS
mes_da_conta() {
    local conta=(--filial "$2" --conta "$3")
    echo
    echo "==== $1 (conta $3, filial $2): junho de 2010"
    echo "Pendências do mês: $6"
    echo
    echo "== Saldos do extrato"
    "$conciliacao" saldo --empresa "$empresa" "${conta[@]}" --mes 06/2010 --anterior "$4" --atual "$5"
    echo
    echo "== Conciliação automática com a tesouraria"
    "$conciliacao" conciliar --empresa "$empresa" "${conta[@]}" "${periodo[@]}"
    echo
    echo "== Conciliação contábil"
    "$conciliacao" contabil --empresa "$empresa" "${conta[@]}" "${periodo[@]}"
    echo
    echo "== Extrato"
    "$conciliacao" extrato --empresa "$empresa" "${conta[@]}" "${periodo[@]}"
    echo
    echo "== Relatório de conciliação bancária"
    local arquivos
    arquivos=$("$conciliacao" relatorio conciliacao --empresa "$empresa" "${conta[@]}" "${periodo[@]}")
    echo "$arquivos"
    mostra_relatorio "$(grep '\.pdf$' <<<"$arquivos")" "$(grep '\.csv$' <<<"$arquivos")"
}

# Shows a report as text: its PDF's text when pdftotext is at hand, otherwise its CSV.
mostra_relatorio() {
    echo
    if command -v pdftotext >/dev/null; then
        pdftotext -layout "$1" -
    else
        sed 's/;/ | /g' "$2"
    fi
}

mes_da_conta "Banco do Brasil" 1 3 18.430,25 17.260,92 \
    "tarifa de 30/06 ainda não lançada; cheque 854 de 29/06 ainda não compensado"
mes_da_conta "Itaú" 1 15 7.215,60 15.431,10 \
    "depósito de cheque de 30/06 em trânsito (o banco credita em 01/07)"
mes_da_conta "Caixa Econômica" 20 4 2.140,00 7.298,05 \
    "DOC de 29/06 de remetente ainda não identificado; tarifa de 30/06 ainda não lançada"
