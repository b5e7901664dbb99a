// Writes a report's three files (PDF, XLSX, CSV) into the folder, all of them or none.
#pragma once

#include <string>

#include "foundation/hresult.h"
#include "server/reports/builder/report_content.h"
#include "server/reports/builder/report_folder.h"

// `base` is the files' name without extension. S_OK, or kRelatorioNaoGravado (nothing of this
// report is then left in the folder).
HRESULT GravaArquivosRelatorio(const PastaRelatorios& pasta, const std::string& base,
                               const ConteudoRelatorio& conteudo, SpoolLinhas& linhas);
