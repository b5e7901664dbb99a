#include "server/host/rpc/serve_connection.h"

#include <capnp/rpc-twoparty.h>
#include <kj/async-io.h>

namespace rivedu {

void AtendeConexao(int fd, const CatalogoImplementacoes& catalogo, ContadorObjetos& contador) {
    try {
        auto io = kj::setupAsyncIo();
        auto fluxo =
            io.lowLevelProvider->wrapSocketFd(fd, kj::LowLevelAsyncIoProvider::TAKE_OWNERSHIP);
        capnp::ReaderOptions opcoes;
        opcoes.traversalLimitInWords = 16 * 1024 * 1024;
        capnp::TwoPartyVatNetwork rede(*fluxo, capnp::rpc::twoparty::Side::SERVER, opcoes);
        auto rpc = capnp::makeRpcServer(rede, kj::heap<ServidorFabrica>(catalogo, contador));
        rede.onDisconnect().wait(io.waitScope);
    } catch (const kj::Exception&) {
        // A client that breaks its connection ends only its own session.
    }
}

}  // namespace rivedu
