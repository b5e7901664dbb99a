#include "server/host/rpc/serve_connection.h"

#include <capnp/rpc-twoparty.h>
#include <kj/async-io.h>

#include <atomic>

#include "foundation/descritor.h"
#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/limites.h"
#include "server/host/rpc/message_guard.h"
#include "server/host/rpc/message_stream.h"
#include "server/host/rpc/unix_stream.h"

namespace rivedu {

namespace {

// The process's counter, with this connection's own objects and calls counted beside it, and the
// time of its last activity. A call's end reaches the process's count once the connection's event
// loop has sent what it gathered (the call's answer), so a clean stop that sees no call running
// has no answer left unsent.
class ContadorDaConexao final : public ContadorObjetos, private Descarregavel {
  public:
    ContadorDaConexao(ContadorObjetos& processo, OcupacaoConexao& ocupacao, LacoDeEventos& laco)
        : processo_(processo), ocupacao_(ocupacao), laco_(laco) {}
    ~ContadorDaConexao() {
        if (agendado_) {
            laco_.EsqueceDescarga(*this);
        }
        EntregaTerminadas();
    }
    ContadorDaConexao(const ContadorDaConexao&) = delete;
    ContadorDaConexao& operator=(const ContadorDaConexao&) = delete;
    bool Criado() override {
        if (!processo_.Criado()) {
            return false;
        }
        ++ocupacao_.objetos;
        Marca();
        return true;
    }
    void Destruido() override {
        --ocupacao_.objetos;
        Marca();
        processo_.Destruido();
    }
    bool ChamadaIniciada() override {
        if (!processo_.ChamadaIniciada()) {
            return false;
        }
        ++ocupacao_.chamadas;
        Marca();
        return true;
    }
    void ChamadaTerminada() override {
        --ocupacao_.chamadas;
        Marca();
        ++terminadas_;
        if (!agendado_) {
            agendado_ = true;
            laco_.DepoisDeDescarregar(*this);
        }
    }
    // How long until the connection has been idle for `ociosa` (zero or less: it has); the
    // whole period while it holds an object or a call runs.
    std::chrono::nanoseconds FaltaParaOciosa(std::chrono::seconds ociosa) const {
        if (!ocupacao_.Livre()) {
            return ociosa;
        }
        const auto desde = std::chrono::steady_clock::now().time_since_epoch() -
                           std::chrono::nanoseconds(ultima_.load());
        return ociosa - desde;
    }

  private:
    void Marca() { ultima_ = std::chrono::steady_clock::now().time_since_epoch().count(); }
    void DescarregaAgora() override {
        agendado_ = false;
        EntregaTerminadas();
    }
    void EntregaTerminadas() {
        for (; terminadas_ > 0; --terminadas_) {
            processo_.ChamadaTerminada();
        }
    }

    ContadorObjetos& processo_;
    OcupacaoConexao& ocupacao_;
    LacoDeEventos& laco_;
    // Calls ended whose end the process has not been told yet.
    int terminadas_ = 0;
    bool agendado_ = false;
    std::atomic<int64_t> ultima_{std::chrono::steady_clock::now().time_since_epoch().count()};
};

}  // namespace

void AtendeFluxo(LacoDeEventos& io, kj::AsyncIoStream& fluxo,
                 const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                 std::chrono::seconds ociosa, OcupacaoConexao& ocupacao) {
    auto& relogio = io.Relogio();
    FluxoVigiado vigiado(fluxo, relogio, OrcamentoMensagens::DoProcesso(),
                         kLimiteMensagemPalavras * 8, kPrazoMensagem);
    capnp::ReaderOptions opcoes;
    opcoes.traversalLimitInWords = kLimiteMensagemPalavras;
    FluxoDeMensagens mensagens(vigiado, fluxo);
    capnp::TwoPartyVatNetwork rede(mensagens, capnp::rpc::twoparty::Side::SERVER, opcoes);
    ContadorDaConexao daConexao(contador, ocupacao, io);
    auto rpc = capnp::makeRpcServer(rede, kj::heap<ServidorFabrica>(catalogo, daConexao));
    auto desconexao = rede.onDisconnect().fork();
    for (;;) {
        const auto falta = daConexao.FaltaParaOciosa(ociosa);
        if (falta.count() <= 0) {
            break;
        }
        auto desconectou = desconexao.addBranch().then([] { return true; });
        auto passou =
            relogio.afterDelay(falta.count() * kj::NANOSECONDS).then([] { return false; });
        if (desconectou.exclusiveJoin(kj::mv(passou)).wait(io.Espera())) {
            break;
        }
    }
}

void AtendeConexao(int fd, const CatalogoImplementacoes& catalogo, ContadorObjetos& contador,
                   std::chrono::seconds ociosa, OcupacaoConexao& ocupacao) {
    // Closed here unless the stream takes it over (setting up the event loop can fail for want of
    // descriptors).
    Descritor socket(fd);
    try {
        LacoDeEventos io(kEsperaAtivaServidor);
        kj::Own<kj::AsyncIoStream> fluxo = kj::heap<FluxoUnix>(io, socket.Solta());
        AtendeFluxo(io, *fluxo, catalogo, contador, ociosa, ocupacao);
    } catch (const kj::Exception&) {
        // A client that breaks its connection ends only its own session.
    }
}

}  // namespace rivedu
