#include "server/host/rpc/serve_tls.h"

#include "foundation/descritor.h"
#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/serve_connection.h"
#include "server/host/rpc/tls_stream.h"
#include "server/host/rpc/unix_stream.h"
#include "server/host/tls/tls_context.h"

namespace rivedu {

void AtendeConexaoTls(int fd, kj::TlsContext& tls, const CatalogoImplementacoes& catalogo,
                      ContadorObjetos& contador, std::chrono::seconds ociosa,
                      OcupacaoConexao& ocupacao) {
    Descritor socket(fd);
    try {
        LacoDeEventos io(kEsperaAtivaServidor);
        auto limite =
            io.Prazo(kLimiteHandshakeTls.count() * kj::SECONDS).then([]() -> kj::Own<FluxoTls> {
                KJ_FAIL_REQUIRE("handshake TLS não concluído a tempo");
            });
        // Only a desktop whose certificate the office's CA issued gets this far.
        kj::Own<FluxoTls> seguro =
            FluxoTls::Servidor(ContextoOpenSsl(tls), kj::heap<FluxoUnix>(io, socket.Solta()))
                .exclusiveJoin(kj::mv(limite))
                .wait(io.Espera());
        AtendeFluxo(io, *seguro, catalogo, contador, ociosa, ocupacao);
    } catch (const kj::Exception&) {
        // A refused handshake, or a desktop that breaks its connection, ends only that connection.
    }
}

}  // namespace rivedu
