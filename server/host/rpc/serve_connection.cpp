#include "server/host/rpc/serve_connection.h"

#include <capnp/rpc-twoparty.h>
#include <kj/async-io.h>

#include <atomic>

#include "foundation/descritor.h"
#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/limites.h"
#include "server/host/rpc/unix_stream.h"

namespace rivedu {

namespace {

// The process's counter, with this connection's own objects and calls counted beside it.
class ContadorDaConexao final : public ContadorObjetos {
  public:
    explicit ContadorDaConexao(ContadorObjetos& processo) : processo_(processo) {}
    bool Criado() override {
        if (!processo_.Criado()) {
            return false;
        }
        ++vivos_;
        ativa_ = true;
        return true;
    }
    void Destruido() override {
        --vivos_;
        processo_.Destruido();
    }
    bool ChamadaIniciada() override {
        ativa_ = true;
        return processo_.ChamadaIniciada();
    }
    void ChamadaTerminada() override { processo_.ChamadaTerminada(); }
    // True when the connection has had no object and no call since the last time this was asked.
    bool Ociosa() { return !ativa_.exchange(false) && vivos_ == 0; }

  private:
    ContadorObjetos& processo_;
    std::atomic<int> vivos_{0};
    std::atomic<bool> ativa_{true};
};

}  // namespace

void AtendeFluxo(LacoDeEventos& io, kj::AsyncIoStream& fluxo,
                 const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                 std::chrono::seconds ociosa) {
    capnp::ReaderOptions opcoes;
    opcoes.traversalLimitInWords = kLimiteMensagemPalavras;
    capnp::TwoPartyVatNetwork rede(fluxo, capnp::rpc::twoparty::Side::SERVER, opcoes);
    ContadorDaConexao daConexao(contador);
    auto rpc = capnp::makeRpcServer(rede, kj::heap<ServidorFabrica>(catalogo, daConexao));
    auto desconexao = rede.onDisconnect().fork();
    auto& relogio = io.Relogio();
    for (;;) {
        auto desconectou = desconexao.addBranch().then([] { return true; });
        auto passou = relogio.afterDelay(ociosa.count() * kj::SECONDS).then([] { return false; });
        if (desconectou.exclusiveJoin(kj::mv(passou)).wait(io.Espera()) || daConexao.Ociosa()) {
            break;
        }
    }
}

void AtendeConexao(int fd, const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                   std::chrono::seconds ociosa) {
    // Closed here unless the stream takes it over (setting up the event loop can fail for want of
    // descriptors).
    Descritor socket(fd);
    try {
        LacoDeEventos io(kEsperaAtivaServidor);
        kj::Own<kj::AsyncIoStream> fluxo = kj::heap<FluxoUnix>(io, socket.Solta());
        AtendeFluxo(io, *fluxo, catalogo, contador, ociosa);
    } catch (const kj::Exception&) {
        // A client that breaks its connection ends only its own session.
    }
}

}  // namespace rivedu
