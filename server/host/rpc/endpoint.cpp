/*
 * Works out the Unix socket a server listens on and the ones a client tries, from environment
 * variables and the registry.
 */
#include "server/host/rpc/endpoint.h"

#include <unistd.h>

#include <cstdlib>

#include "foundation/registry.h"
#include "server/host/typelib/identifiers.h"

namespace rivedu {

namespace {

std::string Variavel(const char* nome) {
    const char* valor = std::getenv(nome);
    // Unset and empty both give "", so an empty variable counts as unset.
    return valor ? valor : "";
}

}  // namespace

bool RegistradoComoServico() {
    CRegistro reg;
    std::string valor;
    // Only the value's presence is checked, not its content.
    return reg.Abre(HKEY_CLASSES_ROOT, "AppID\\" + TextoGuid(APPID_RIVEDU)) == ERROR_SUCCESS &&
           reg.LeTexto("LocalService", valor) == ERROR_SUCCESS;
}

std::string CaminhoSocket(bool servico) {
    if (const std::string definido = Variavel("VOZ_RIVEDU_SOCKET"); !definido.empty()) {
        return definido;
    }
    if (servico) {
        const std::string definido = Variavel("VOZ_RIVEDU_SOCKET_SERVICO");
        return definido.empty() ? "/run/vozerovire/rivedu.sock" : definido;
    }
    if (const std::string runtime = Variavel("XDG_RUNTIME_DIR"); !runtime.empty()) {
        return runtime + "/vozerovire/rivedu.sock";
    }
    // With effective uid 1000: /tmp/vozerovire-1000/rivedu.sock.
    return "/tmp/vozerovire-" + std::to_string(::geteuid()) + "/rivedu.sock";
}

std::vector<std::string> SocketsDoCliente() {
    std::vector<std::string> sockets;
    // With VOZ_RIVEDU_SOCKET set, both paths would be that same socket, so the service entry is
    // left out.
    if (Variavel("VOZ_RIVEDU_SOCKET").empty() && RegistradoComoServico()) {
        sockets.push_back(CaminhoSocket(true));
    }
    sockets.push_back(CaminhoSocket(false));
    return sockets;
}

}  // namespace rivedu
