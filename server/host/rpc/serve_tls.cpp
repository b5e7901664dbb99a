#include "server/host/rpc/serve_tls.h"

#include "foundation/descritor.h"
#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/serve_connection.h"
#include "server/host/rpc/tls_session.h"
#include "server/host/rpc/unix_stream.h"

namespace rivedu {

void AtendeConexaoTls(int fd, kj::TlsContext& tls, const CatalogoImplementacoes& catalogo,
                      ContadorObjetos& contador, std::chrono::seconds ociosa,
                      OcupacaoConexao& ocupacao) {
    Descritor socket(fd);
    try {
        LacoDeEventos io(kEsperaAtivaServidor);
        const int descritor = socket.Solta();
        FluxoUnix fluxo(io, descritor,
                        std::make_unique<SessaoTls>(ContextoOpenSsl(tls), descritor,
                                                    LadoTls::Servidor, nullptr));
        auto limite = io.Prazo(kLimiteHandshakeTls.count() * kj::SECONDS).then([] {
            KJ_FAIL_REQUIRE("handshake TLS não concluído a tempo");
        });
        fluxo.Cumprimenta().exclusiveJoin(kj::mv(limite)).wait(io.Espera());
        if (!fluxo.Tls()->ParVerificado()) {
            return;
        }
        AtendeFluxo(io, fluxo, catalogo, contador, ociosa, ocupacao);
    } catch (const kj::Exception&) {
        // A refused handshake, or a desktop that breaks its connection, ends only that connection.
    }
}

}  // namespace rivedu
