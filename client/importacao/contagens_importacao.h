// The counts of an ended import in words, as both clients tell them: lines (or OFX transactions)
// read, imported, refused (with the duplicates among them) and skipped on purpose.
#pragma once

#include <string>

#include "client/importacao/importacao.h"

// "Linhas lidas: 12; importadas: 11; recusadas: 1 (duplicadas: 0); desconsideradas (saldos): 0".
// A simulation says "seriam importadas".
std::string TextoContagens(const ResultadoImportacao& resultado, bool simulacao = false);
// "Recusas por motivo: ..." for the reasons that refused lines; empty when none did.
std::string TextoRecusasPorMotivo(const ResultadoImportacao& resultado);
