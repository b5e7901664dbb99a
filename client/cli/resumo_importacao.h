// What conciliacao importar prints when an import ends, and its exit code:
//   0  every line was imported or skipped on purpose (balance rows);
//   1  some lines were refused (they are in the errors file, counted by reason);
//   3  nothing could be imported: the file could not be read or is empty, the layout read no
//      entry, the file is of another account, every line was refused, or the server went away.
// (2, a usage error, is decided before the import runs.) A simulation exits as the import would.
#pragma once

#include "client/importacao/importacao.h"

inline constexpr int kSaidaRecusas = 1;
inline constexpr int kSaidaNadaImportado = 3;

int CodigoDeSaida(const ResultadoImportacao& resultado);
// Prints the counts, the refusals by reason and the errors file's path; gives the exit code.
int ResumeImportacao(const ResultadoImportacao& resultado, bool simulacao);
