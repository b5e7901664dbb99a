// Where the server listens: a Unix socket in a folder that only its owner (or, for the service,
// the vozerovire group) can reach. VOZ_RIVEDU_SOCKET names it outright for everybody. Otherwise the
// service listens on /run/vozerovire/rivedu.sock (VOZ_RIVEDU_SOCKET_SERVICO names another) and a
// server of a user's own on $XDG_RUNTIME_DIR/vozerovire/rivedu.sock (or
// /tmp/vozerovire-<uid>/rivedu.sock without a runtime folder).
#pragma once

#include <string>
#include <vector>

namespace rivedu {

inline constexpr const char* kGrupoServico = "vozerovire";

// True when the registration says the server runs as a service (LocalService is set).
bool RegistradoComoServico();
// The socket a server listens on: the service's, or its user's own.
std::string CaminhoSocket(bool servico);
// The sockets a client tries, in order: the service's while the server is registered as a
// service, then its user's own (where a server it starts itself listens).
std::vector<std::string> SocketsDoCliente();

}  // namespace rivedu
