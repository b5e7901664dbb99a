// The report as a PDF on A4 paper, for reading and printing: portrait when the model's columns fit
// across it, landscape otherwise (columns narrowed in proportion when they fit neither way).
// Every page repeats the header (company, title, period, extra header, issue time, "Página N de
// M") and the column titles; a line that does not fit on a page starts the next one. Values wrap
// inside their column and are never cut. A drill-down value carries its command as a link
// (drill_command.h).
#pragma once

#include "foundation/hresult.h"
#include "server/reports/builder/report_content.h"

// S_OK, or kRelatorioNaoGravado when the file cannot be written.
HRESULT GravaPdf(int fd, const ConteudoRelatorio& conteudo, SpoolLinhas& linhas);
