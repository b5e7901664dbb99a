// Stores a checked company load in suite.db, in place of everything the company had (its
// sessions and usage log stay).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "suite/banco_suite.h"
#include "suite/carga.h"

// Runs inside the caller's transaction. Gives the months whose journal the company had before,
// so that the caller can remove the files of months the new load no longer has. S_OK, or
// SUITE_E_BANCO with SQLite's reason in `erro`.
HRESULT GravaCarga(BancoSuite& banco, int64_t empresa, const Carga& carga,
                   std::set<uint16_t>& mesesAnteriores, std::string& erro);
