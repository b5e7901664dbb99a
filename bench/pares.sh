#!/bin/sh
# Our statement import through rivedu beside the peers found on this machine, on files made the
# same way as import_bench's: N lines of ";"-separated text and N OFX transactions.
#
#   bench/pares.sh [import_bench] [N]      (defaults: build/bench/import_bench, 100000)
#
# Peers, each skipped when missing (this script installs nothing):
#   hledger import   the text through a rules file into an empty journal, then the same file again
#   ledger convert   the same entries as comma-separated text (ledger reads no other separator),
#                    converted and thrown away: no store, no duplicate check
#   ofxdump          (Debian package ofx) the same transactions in a whole OFX 1.02 file, parsed
#                    and printed to /dev/null
# Times are wall-clock seconds and peak memory from /usr/bin/time when it is there. To measure on
# two processors as docs/performance.md does, run the script under `taskset -c A,B`.
set -eu

IMPORT_BENCH=${1:-build/bench/import_bench}
N=${2:-100000}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT INT TERM

# Runs a peer's command and prints its time, or that it is missing.
mede() {
    nome=$1
    shift
    if ! command -v "$1" >/dev/null 2>&1; then
        printf '%-34s ausente, não medido\n' "$nome"
        return
    fi
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f "%e s, pico %M KB" -o "$DIR/tempo" "$@" >/dev/null 2>"$DIR/erro" || true
        printf '%-34s %s\n' "$nome" "$(tail -n 1 "$DIR/tempo")"
    else
        inicio=$(date +%s.%N)
        "$@" >/dev/null 2>"$DIR/erro" || true
        fim=$(date +%s.%N)
        printf '%-34s %s s\n' "$nome" "$(echo "$fim - $inicio" | bc)"
    fi
}

# The lines of import_bench: date;document;sign;amount;description.
awk -v n="$N" 'BEGIN {
    for (i = 0; i < n; i++)
        printf "%02d/06/2010;%d;%s;%d,%02d;LANCAMENTO %d\r\n", i % 30 + 1, i, (i % 3 ? "C" : "D"),
               i % 5000 + 1, i % 100, i
}' >"$DIR/extrato.csv"
cat >"$DIR/extrato.csv.rules" <<'REGRAS'
separator ;
fields date, code, sinal, valor, description
date-format %d/%m/%Y
decimal-mark ,
account1 ativo:banco
account2 receitas:diversas
amount %valor
if %sinal D
  amount -%valor
REGRAS
awk -v n="$N" 'BEGIN {
    print "date,code,payee,amount"
    for (i = 0; i < n; i++)
        printf "%02d/06/2010,%d,LANCAMENTO %d,%s%d.%02d\n", i % 30 + 1, i, i, (i % 3 ? "" : "-"),
               i % 5000 + 1, i % 100
}' >"$DIR/extrato-virgulas.csv"
awk -v n="$N" 'BEGIN {
    printf "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    printf "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    printf "<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STMTRS>\r\n<CURDEF>BRL\r\n"
    printf "<BANKACCTFROM>\r\n<BANKID>001\r\n<ACCTID>12345\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n"
    printf "<BANKTRANLIST>\r\n<DTSTART>20100601\r\n<DTEND>20100630\r\n"
    for (i = 0; i < n; i++)
        printf "<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>201006%02d120000[-3:BRT]\r\n<TRNAMT>%s%d.%02d\r\n" \
               "<FITID>%d\r\n<CHECKNUM>%d\r\n<MEMO>LANCAMENTO %d\r\n</STMTTRN>\r\n",
               (i % 3 ? "CREDIT" : "DEBIT"), i % 30 + 1, (i % 3 ? "" : "-"), i % 5000 + 1, i % 100,
               i, i, i
    printf "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n"
}' >"$DIR/extrato.ofx"

echo "$N lançamentos; $(nproc) processadores à disposição; carga $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -x "$IMPORT_BENCH" ]; then
    "$IMPORT_BENCH" --benchmark_filter="^(ImportaCsvNoServidor|ImportaOfxTransacoesNoServidor)/$N/" \
        2>/dev/null | awk '/NoServidor/ { printf "%-34s %s %s\n", $1, $2 / 1000, "s" }'
else
    echo "import_bench não encontrado em $IMPORT_BENCH: a importação própria não foi medida"
fi
: >"$DIR/diario.journal"
mede "hledger import (texto ';')" hledger -f "$DIR/diario.journal" import "$DIR/extrato.csv" \
    --rules-file "$DIR/extrato.csv.rules"
mede "hledger import de novo (repetidos)" hledger -f "$DIR/diario.journal" import \
    "$DIR/extrato.csv" --rules-file "$DIR/extrato.csv.rules"
: >"$DIR/vazio.ledger"
mede "ledger convert (texto ',')" ledger -f "$DIR/vazio.ledger" convert \
    "$DIR/extrato-virgulas.csv" --input-date-format "%d/%m/%Y" --account Ativo:Banco
mede "ofxdump (OFX, só leitura)" ofxdump "$DIR/extrato.ofx"
