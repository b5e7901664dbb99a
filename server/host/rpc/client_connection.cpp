/*
 * Opens client RPC connections to the server, over a local Unix socket or a verified TLS stream
 * over TCP, and runs calls on them. Conecta and ConectaTls build the byte stream on the calling
 * thread's event loop, and Monta stacks the message framing, the two-party network and the RPC
 * client on it and keeps the server's Fabrica capability. Chama runs a call that blocks on the
 * calling thread's loop. Any kj exception marks the connection inactive, and every later call then
 * returns RPC_E_DISCONNECTED.
 */
#include <capnp/rpc.h>

#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/limites.h"
#include "server/host/rpc/message_stream.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/tcp_socket.h"
#include "server/host/rpc/unix_stream.h"
#include "server/host/tls/tls_context.h"

namespace rivedu {

namespace {

// The event loop of the calling thread, made on first use. It is never destroyed: proxies and
// connections may be released during program exit, after thread-local objects are gone.
LacoDeEventos& ContextoDaThread() {
    thread_local LacoDeEventos* laco = new LacoDeEventos(kEsperaAtivaCliente);
    return *laco;
}

// How long a desktop waits for its server to answer and to complete the handshake.
constexpr std::chrono::milliseconds kLimiteConexaoTls{5000};

}  // namespace

HRESULT ConexaoCliente::Conecta(const std::string& socket, std::shared_ptr<ConexaoCliente>* saida) {
    auto& io = ContextoDaThread();
    // A negative descriptor means nobody listens there; unavailable lets the caller try its next
    // socket or start a server.
    const int fd = ConectaUnix(socket);
    if (fd < 0) {
        return RPC_S_SERVER_UNAVAILABLE_HR;
    }
    std::shared_ptr<ConexaoCliente> conexao(new ConexaoCliente());
    conexao->Monta(kj::heap<FluxoUnix>(io, fd));
    *saida = std::move(conexao);
    return S_OK;
}

HRESULT ConexaoCliente::ConectaTls(const std::string& maquina, uint16_t porta,
                                   std::shared_ptr<ConexaoCliente>* saida) {
    std::string erro;
    auto tls = CriaContextoTls(LeConfiguracaoTls(), LadoTls::Cliente, &erro);
    if (!tls) {
        return RPC_S_SERVER_UNAVAILABLE_HR;
    }
    const int fd = ConectaTcp(maquina, porta, kLimiteConexaoTls);
    if (fd < 0) {
        return RPC_S_SERVER_UNAVAILABLE_HR;
    }
    auto& io = ContextoDaThread();
    try {
        // The handshake and certificate check share the same 5-second limit; a failure or timeout
        // throws kj::Exception, caught below.
        auto fluxo = FluxoTlsVerificado(io, fd, *tls, LadoTls::Cliente,
                                        kLimiteConexaoTls.count() * kj::MILLISECONDS);
        std::shared_ptr<ConexaoCliente> conexao(new ConexaoCliente());
        conexao->tls_ = std::move(tls);
        conexao->Monta(kj::mv(fluxo));
        *saida = std::move(conexao);
        return S_OK;
    } catch (const kj::Exception&) {
        return RPC_S_SERVER_UNAVAILABLE_HR;
    }
}

void ConexaoCliente::Monta(kj::Own<kj::AsyncIoStream> fluxo) {
    fluxo_ = kj::mv(fluxo);
    // The stream must be set first: the message framing reads and writes through it, and the
    // network and RPC client sit on the framing.
    mensagens_ = kj::heap<FluxoDeMensagens>(*fluxo_, *fluxo_);
    capnp::ReaderOptions opcoes;
    // Caps how much of an incoming message may be read.
    opcoes.traversalLimitInWords = kLimiteMensagemPalavras;
    rede_ = kj::heap<capnp::TwoPartyVatNetwork>(*mensagens_, capnp::rpc::twoparty::Side::CLIENT,
                                                opcoes);
    rpc_ = kj::heap(capnp::makeRpcClient(*rede_));
    capnp::MallocMessageBuilder mensagem;
    auto servidor = mensagem.initRoot<capnp::rpc::twoparty::VatId>();
    servidor.setSide(capnp::rpc::twoparty::Side::SERVER);
    // Asks the peer on the server side for its bootstrap object, typed as the Fabrica interface.
    fabrica_ = rpc_->bootstrap(servidor).castAs<wire::Fabrica>();
}

ConexaoCliente::~ConexaoCliente() {
    // Dropping the capability queues its release, and one poll gives the loop a turn to run
    // pending events before the members go.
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
        // Runs ready events without sleeping.
        ContextoDaThread().Espera().poll();
    } catch (const kj::Exception&) {
        ativa_ = false;
    }
}

}  // namespace rivedu
