// A temporary installation for tests and benchmarks that run the real programs: the suite
// installed, one company registered and loaded from a company file, and the socket of the
// company's rivedu kept in the same temporary folder.
#pragma once

#include <string>

#include "foundation/hresult.h"
#include "foundation/test_support.h"

// Points VOZ_RIVEDU_SOCKET at run/rivedu.sock inside the folder (run/ made, open to its owner
// only) and returns that path.
std::string UsaSocketTemporario(const PastaTemporaria& pasta);

// Installs the suite in instalacao/ of the folder and registers `empresa`, its files in dados/,
// loaded from the company file `cadastro`.
HRESULT InstalaComEmpresa(const PastaTemporaria& pasta, const std::string& empresa,
                          const std::string& cadastro, std::string& erro);
