// Serving one client connection on the calling thread, with an event loop of its own.
#pragma once

#include <atomic>
#include <chrono>

#include <kj/async-io.h>

#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

// What a connection holds now, kept by its thread and read by the thread that accepted it.
struct OcupacaoConexao {
    std::atomic<int> objetos{0};
    std::atomic<int> chamadas{0};

    // No business object and no call running.
    bool Livre() const { return objetos == 0 && chamadas == 0; }
};

// Serves the connected socket `fd` (taking ownership) until the client goes away, or until the
// connection has held no business object and made no call for `ociosa`. Messages are read
// through the process's watch over unfinished messages (message_guard.h), so a message that
// does not fit or does not come whole in time closes the connection.
void AtendeConexao(int fd, const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                   std::chrono::seconds ociosa, OcupacaoConexao& ocupacao);

// The same, over a stream already set up on `io` (a TLS stream over a TCP socket, say); kj
// exceptions reach the caller.
void AtendeFluxo(LacoDeEventos& io, kj::AsyncIoStream& fluxo,
                 const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                 std::chrono::seconds ociosa, OcupacaoConexao& ocupacao);

}  // namespace rivedu
