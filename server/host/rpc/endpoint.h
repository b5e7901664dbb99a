// Where the server listens: a Unix socket in a folder that only its owner (or, for the service,
// the vozerovire group) can reach. VOZ_RIVEDU_SOCKET names it outright; otherwise the service's is
// /run/vozerovire/rivedu.sock and a user's $XDG_RUNTIME_DIR/vozerovire/rivedu.sock (or
// /tmp/vozerovire-<uid>/rivedu.sock without a runtime folder).
#pragma once

#include <string>

namespace rivedu {

inline constexpr const char* kGrupoServico = "vozerovire";
inline constexpr const char* kSocketServico = "/run/vozerovire/rivedu.sock";

// True when the registration says the server runs as a service (LocalService is set).
bool RegistradoComoServico();
std::string CaminhoSocket();

}  // namespace rivedu
