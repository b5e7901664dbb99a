// Serving one desktop's TCP connection: the TLS handshake first (the desktop's certificate checked
// against the office's CA, within a bound), then the same RPC as on the Unix socket. Nothing of the
// server is made for a connection whose handshake fails.
#pragma once

#include <kj/compat/tls.h>

#include <chrono>

#include "server/host/rpc/serve_connection.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

// How long a desktop has to complete its handshake.
inline constexpr std::chrono::seconds kLimiteHandshakeTls{10};

// Serves the connected TCP socket `fd` (taking ownership) as AtendeConexao does a Unix one.
void AtendeConexaoTls(int fd, kj::TlsContext& tls, const CatalogoImplementacoes& catalogo,
                      ContadorObjetos& contador, std::chrono::seconds ociosa,
                      OcupacaoConexao& ocupacao);

}  // namespace rivedu
