/*
 * Serves one TCP connection. The socket is wrapped in a verified TLS stream on a new event loop,
 * with a handshake deadline of kLimiteHandshakeTls seconds, and the stream is then handed to
 * AtendeFluxo like a Unix stream.
 */
#include "server/host/rpc/serve_tls.h"

#include "foundation/descritor.h"
#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/serve_connection.h"
#include "server/host/rpc/unix_stream.h"

namespace rivedu {

void AtendeConexaoTls(int fd, kj::TlsContext& tls, const CatalogoImplementacoes& catalogo,
                      ContadorObjetos& contador, std::chrono::seconds ociosa,
                      OcupacaoConexao& ocupacao) {
    // Owns the descriptor until Solta passes it to the TLS stream. If building the event loop
    // throws first, the socket is still closed here.
    Descritor socket(fd);
    try {
        LacoDeEventos io(kEsperaAtivaServidor);
        auto fluxo = FluxoTlsVerificado(io, socket.Solta(), tls, LadoTls::Servidor,
                                        kLimiteHandshakeTls.count() * kj::SECONDS);
        AtendeFluxo(io, *fluxo, catalogo, contador, ociosa, ocupacao);
    } catch (const kj::Exception&) {
        // A refused handshake, or a desktop that breaks its connection, ends only that connection.
    }
}

}  // namespace rivedu
