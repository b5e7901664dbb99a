// A temporary installation for tests and benchmarks that run the real programs: the suite
// installed, one company registered and loaded from a company file, and the socket of the
// company's rivedu kept in the same temporary folder.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/test_support.h"

// Points VOZ_RIVEDU_SOCKET at run/rivedu.sock inside the folder (run/ made, open to its owner
// only) and returns that path.
std::string UsaSocketTemporario(const PastaTemporaria& pasta);

// Starts the server program `rivedu` as the service manager starts it (INVOCATION_ID set), with
// the variables of `ambiente` set in its environment, and gives its process id (-1 when it could
// not be made); the caller waits for it to answer and ends it.
pid_t IniciaRiveduComoServico(
    const std::string& rivedu,
    const std::vector<std::pair<std::string, std::string>>& ambiente = {});

// Installs the suite in instalacao/ of the folder and registers `empresa`, its files in dados/,
// loaded from the company file `cadastro`.
HRESULT InstalaComEmpresa(const PastaTemporaria& pasta, const std::string& empresa,
                          const std::string& cadastro, std::string& erro);
