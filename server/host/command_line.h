// The server's command line: tokens after "-" or "/", compared without regard to case; the first
// one known decides what the process does.
#pragma once

#include <string>
#include <vector>

enum class AcaoServidor { Executar, Registrar, RegistrarServico, Desregistrar, Ajuda };

AcaoServidor LeLinhaComando(const std::vector<std::string>& argumentos);
