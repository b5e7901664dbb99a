/*
 * Test helpers that work inside a temporary folder. UsaSocketTemporario points the rivedu socket
 * variable into it, IniciaRiveduComoServico forks and execs the server with extra environment, and
 * InstalaComEmpresa chains the three installation steps, stopping at the first failure.
 */
#include "suite/instalacao_temporaria.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "suite/instalacao.h"

std::string UsaSocketTemporario(const PastaTemporaria& pasta) {
    std::filesystem::create_directories(pasta.Em("run"));
    // owner_all replaces the whole mode with owner read, write and execute only.
    std::filesystem::permissions(pasta.Em("run"), std::filesystem::perms::owner_all);
    const std::string socket = pasta.Em("run/rivedu.sock");
    ::setenv("VOZ_RIVEDU_SOCKET", socket.c_str(), 1);
    return socket;
}

pid_t IniciaRiveduComoServico(const std::string& rivedu,
                              const std::vector<std::pair<std::string, std::string>>& ambiente) {
    const pid_t servidor = ::fork();
    // The child sets its environment before execl, so only the server sees it. If execl returns,
    // _exit(127) ends the child without running the parent's exit handlers.
    if (servidor == 0) {
        for (const auto& [nome, valor] : ambiente) {
            ::setenv(nome.c_str(), valor.c_str(), 1);
        }
        ::setenv("INVOCATION_ID", "teste", 1);
        ::execl(rivedu.c_str(), rivedu.c_str(), nullptr);
        ::_exit(127);
    }
    // The parent gets the child's pid, or -1 when fork failed.
    return servidor;
}

HRESULT InstalaComEmpresa(const PastaTemporaria& pasta, const std::string& empresa,
                          const std::string& cadastro, std::string& erro) {
    if (const HRESULT hr = InstalaSuite(pasta.Em("instalacao"), erro); FAILED(hr)) {
        return hr;
    }
    // Empty accounting and financial folders make CL, CN and DF all the dados folder.
    if (const HRESULT hr = RegistraEmpresa(empresa, pasta.Em("dados"), "", "", erro); FAILED(hr)) {
        return hr;
    }
    return CarregaEmpresa(empresa, cadastro, erro);
}
