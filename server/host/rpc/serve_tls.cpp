#include "server/host/rpc/serve_tls.h"

#include "foundation/descritor.h"
#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/serve_connection.h"
#include "server/host/rpc/unix_stream.h"
#include "server/host/rpc/whole_records.h"

namespace rivedu {

namespace {

// The network's side of a desktop's identity; what counts is its certificate.
class IdentidadeTcp final : public kj::PeerIdentity {
  public:
    kj::String toString() override { return kj::str("tcp"); }
};

}  // namespace

void AtendeConexaoTls(int fd, kj::TlsContext& tls, const CatalogoImplementacoes& catalogo,
                      ContadorObjetos& contador, std::chrono::seconds ociosa,
                      OcupacaoConexao& ocupacao) {
    Descritor socket(fd);
    try {
        LacoDeEventos io(kEsperaAtivaServidor);
        kj::AuthenticatedStream tcp{kj::heap<FluxoUnix>(io, socket.Solta()),
                                    kj::heap<IdentidadeTcp>()};
        auto limite = io.Prazo(kLimiteHandshakeTls.count() * kj::SECONDS)
                          .then([]() -> kj::AuthenticatedStream {
                              KJ_FAIL_REQUIRE("handshake TLS não concluído a tempo");
                          });
        kj::AuthenticatedStream seguro =
            tls.wrapServer(kj::mv(tcp)).exclusiveJoin(kj::mv(limite)).wait(io.Espera());
        auto* identidade = dynamic_cast<kj::TlsPeerIdentity*>(seguro.peerIdentity.get());
        if (!identidade || !identidade->hasCertificate()) {
            return;
        }
        RegistrosInteiros registros(kj::mv(seguro.stream));
        AtendeFluxo(io, registros, catalogo, contador, ociosa, ocupacao);
    } catch (const kj::Exception&) {
        // A refused handshake, or a desktop that breaks its connection, ends only that connection.
    }
}

}  // namespace rivedu
