// The report as an XLSX workbook: the company, title, period and extra header in the first rows,
// then a frozen row of column titles and one row per line, as the CSV has them. Money and dates
// are real numbers with their formats, so that they sum and sort: typed values, and texts of a
// "valor" or "data" column that read as money or as a date. Rows go to the file as they are made
// (libxlsxwriter's constant-memory mode), so memory does not grow with the report.
#pragma once

#include "foundation/hresult.h"
#include "server/reports/builder/report_content.h"

// S_OK, or kRelatorioNaoGravado when the file cannot be written.
HRESULT GravaXlsx(int fd, const ConteudoRelatorio& conteudo, SpoolLinhas& linhas);
