// Where conciliacao's report commands leave the report for its user: the server writes the files
// in its "Relatorios" folder; with --saida PASTA (and always, into the current folder by default,
// when the server is on another machine) they are copied into that local folder, and the paths
// shown are the copies'.
#pragma once

#include <string>

#include "client/cli/argumentos.h"
#include "server/host/typelib/itqcl_conciliacao.h"

// The usage text of --saida.
extern const char* const kUsoSaida;

// Before the report runs: why the options cannot deliver the report named `arquivo` (a name with
// a folder is the server's and cannot be copied), or empty.
std::string ConfereSaida(const Argumentos& a, const std::string& arquivo);

// After the report was written (the object still alive): copies the files when asked or needed
// and prints their paths, one a line. The exit code: 0, or 1 when a copy failed (said on stderr).
int EntregaRelatorio(ITQCL_Conciliacao& objeto, const Argumentos& a, const std::string& arquivo);
