// The user's guide of an installation: the help pages installed with the programs, copied into
// the installation's "Ajuda" folder.
#pragma once

#include <string>

#include "foundation/hresult.h"

// The help installed with the running program: share/vozerovire/ajuda beside the program's
// folder (/usr/share/vozerovire/ajuda for /usr/bin/vozsuite, and the same place in the build
// tree); empty when it cannot be found.
std::string AjudaDoPrograma();

// Copies the folders and files of `origem` into `destino`, replacing the pages already there;
// links are not followed. S_OK, or E_FAIL with the reason in `erro`.
HRESULT CopiaAjuda(const std::string& origem, const std::string& destino, std::string& erro);
