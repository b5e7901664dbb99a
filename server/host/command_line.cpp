#include "server/host/command_line.h"

#include "foundation/hive_format.h"

// Only arguments starting with '-' or '/' are considered, and the first known token wins, so
// "-Service -RegServer" registers the service; without a known token the server runs.
AcaoServidor LeLinhaComando(const std::vector<std::string>& argumentos) {
    for (const auto& argumento : argumentos) {
        // An empty argument is skipped before its first character is read.
        if (argumento.empty() || (argumento[0] != '-' && argumento[0] != '/')) {
            continue;
        }
        std::string_view token = argumento;
        token.remove_prefix(1);
        if (MesmoNome(token, "UnregServer")) {
            return AcaoServidor::Desregistrar;
        }
        if (MesmoNome(token, "RegServer")) {
            return AcaoServidor::Registrar;
        }
        if (MesmoNome(token, "Service")) {
            return AcaoServidor::RegistrarServico;
        }
        // "--help" reaches here as "-help" once one prefix character is removed; "h" and "?" are
        // compared exactly.
        if (MesmoNome(token, "-help") || MesmoNome(token, "help") || token == "h" || token == "?") {
            return AcaoServidor::Ajuda;
        }
    }
    return AcaoServidor::Executar;
}
