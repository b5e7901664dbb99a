#include <capnp/rpc.h>

#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/limites.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/unix_stream.h"

namespace rivedu {

namespace {

// The event loop of the calling thread, made on first use. It is never destroyed: proxies and
// connections may be released during program exit, after thread-local objects are gone.
LacoDeEventos& ContextoDaThread() {
    thread_local LacoDeEventos* laco = new LacoDeEventos(kEsperaAtivaCliente);
    return *laco;
}

}  // namespace

HRESULT ConexaoCliente::Conecta(const std::string& socket, std::shared_ptr<ConexaoCliente>* saida) {
    auto& io = ContextoDaThread();
    std::shared_ptr<ConexaoCliente> conexao(new ConexaoCliente());
    const int fd = ConectaUnix(socket);
    if (fd < 0) {
        return RPC_S_SERVER_UNAVAILABLE_HR;
    }
    conexao->fluxo_ = kj::heap<FluxoUnix>(io, fd);
    capnp::ReaderOptions opcoes;
    opcoes.traversalLimitInWords = kLimiteMensagemPalavras;
    conexao->rede_ = kj::heap<capnp::TwoPartyVatNetwork>(
        *conexao->fluxo_, capnp::rpc::twoparty::Side::CLIENT, opcoes);
    conexao->rpc_ = kj::heap(capnp::makeRpcClient(*conexao->rede_));
    capnp::MallocMessageBuilder mensagem;
    auto servidor = mensagem.initRoot<capnp::rpc::twoparty::VatId>();
    servidor.setSide(capnp::rpc::twoparty::Side::SERVER);
    conexao->fabrica_ = conexao->rpc_->bootstrap(servidor).castAs<wire::Fabrica>();
    *saida = std::move(conexao);
    return S_OK;
}

ConexaoCliente::~ConexaoCliente() {
    fabrica_ = nullptr;
    Processa();
}

HRESULT ConexaoCliente::Chama(const std::function<HRESULT(kj::WaitScope&)>& chamada) {
    if (!ativa_) {
        return RPC_E_DISCONNECTED;
    }
    try {
        return chamada(ContextoDaThread().Espera());
    } catch (const kj::Exception&) {
        ativa_ = false;
        return RPC_E_DISCONNECTED;
    }
}

void ConexaoCliente::Processa() {
    try {
        ContextoDaThread().Espera().poll();
    } catch (const kj::Exception&) {
        ativa_ = false;
    }
}

}  // namespace rivedu
