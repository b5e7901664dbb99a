// The treasury pending-items report as `conciliacao relatorio tesouraria` asks for it: its own
// switches and the call of the report with them.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "client/cli/argumentos.h"
#include "client/cli/opcoes_comuns.h"
#include "server/host/typelib/itqcl_conciliacao.h"

// The lines of the usage text that describe the report's switches.
extern const char* const kUsoRelatorioTesouraria;

// The switches only this report takes.
std::set<std::string> ChavesRelatorioTesouraria();

// Writes the report of the period with the switches of `a`, `cSituacao` and the common
// --sem-totalizacao; the report's HRESULT (1 when written).
HRESULT GeraRelatorioTesouraria(ITQCL_Conciliacao& objeto, const Argumentos& a,
                                const ExtratoDoPeriodo& pedido, const std::string& arquivo,
                                const std::string& nomeEmpresa, uint8_t cSituacao);
