// The report as a CSV file for spreadsheets: UTF-8 with a byte order mark, ";" between fields,
// CR LF after each row, a first row of column titles, then one row per line. Money is written
// with a "," before the decimals and no "." groups, dates as DD/MM/AAAA. A text across the width
// and a section title alone on its line go in the first field; the lines the builder draws (space,
// rules, page break) give no row.
#pragma once

#include "foundation/hresult.h"
#include "server/reports/builder/report_content.h"

// S_OK, or kRelatorioNaoGravado when the file cannot be written.
HRESULT GravaCsv(int fd, const ConteudoRelatorio& conteudo, SpoolLinhas& linhas);
