// The accounting reconciliation of a branch, bank account and period as text lines for people
// (Brazilian Portuguese): the journal entries and the statement entries, each with its matched
// state, and the totals of what stayed unmatched on each side. For the command-line client.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/host/typelib/itqcl_conciliacao.h"

// Runs Concilia on the object (already initialised) and fetches both lists; the HRESULT of the
// failing call, or S_OK with the lines.
HRESULT LinhasConciliacaoContabil(ITQCL_Conciliacao& conciliacao, uint16_t iFilial, uint16_t iConta,
                                  uint16_t iDataIni, uint16_t iDataFin,
                                  std::vector<std::string>& linhas);
