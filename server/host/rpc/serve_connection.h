// Serving one client connection on the calling thread, with an event loop of its own.
#pragma once

#include <chrono>

#include <kj/async-io.h>

#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

// Serves the connected socket `fd` (taking ownership) until the client goes away, or until the
// connection has held no business object and made no call for `ociosa` (checked every `ociosa`,
// so it is closed between one and two such periods after it fell idle).
void AtendeConexao(int fd, const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                   std::chrono::seconds ociosa);

// The same, over a stream already set up on `io` (a TLS stream over a TCP socket, say); kj
// exceptions reach the caller.
void AtendeFluxo(LacoDeEventos& io, kj::AsyncIoStream& fluxo,
                 const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                 std::chrono::seconds ociosa);

}  // namespace rivedu
