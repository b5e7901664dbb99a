/*
 * Implements FluxoUnix, a kj byte stream over a non-blocking connected socket, optionally routed
 * through a SessaoTls. A read copies from the 64 KiB buffer and then asks the socket. When the
 * socket runs dry, the unfinished read parks its fulfiller and hands the stream to the loop with
 * Sonde. A readable announcement armed by VigiaChegada, or the loop's Sonda, finishes it later.
 * Small writes are copied into saida_ and flushed by the loop through
 * DescarregaQuandoLivre/DescarregaAgora. A full socket makes EsperaEspaco watch a duplicate
 * descriptor for writability until SoltaEscrita drops it. falhaDeEscrita_ and descargaEsperando_
 * are shared by every write path.
 */
#include "server/host/rpc/unix_stream.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <kj/debug.h>

#include "server/host/rpc/tls_session.h"
#include "server/host/tls/certificates.h"

namespace rivedu {

namespace {

// Sizes both the read buffer and the cap on gathered output. A read still needing at least this
// many bytes bypasses the buffer.
constexpr size_t kTamanhoBuffer = 64 * 1024;
// Writes up to this size are gathered; larger ones go straight from the caller's pieces.
constexpr size_t kMaiorEscritaJunta = 16 * 1024;

// Returns the descriptor so it can be used inside a member initializer. If F_GETFL fails, the
// descriptor is passed on unchanged.
int NaoBloqueante(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    return fd;
}

size_t Tamanho(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes) {
    size_t total = 0;
    for (const auto& parte : partes) {
        total += parte.size();
    }
    return total;
}

// Reset, broken pipe and not-connected become DISCONNECTED, so kj callers see a vanished peer
// rather than a generic FAILED error.
kj::Exception Falha(const char* operacao, int erro) {
    const bool desconectado = erro == ECONNRESET || erro == EPIPE || erro == ENOTCONN;
    return kj::Exception(
        desconectado ? kj::Exception::Type::DISCONNECTED : kj::Exception::Type::FAILED, __FILE__,
        __LINE__, kj::str(operacao, ": ", static_cast<const char*>(std::strerror(erro))));
}

}  // namespace

int ConectaUnix(const std::string& caminho) {
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // memcpy also copies the terminating NUL, so a path must be strictly shorter than sun_path.
    if (caminho.size() >= sizeof endereco.sun_path) {
        return -1;
    }
    std::memcpy(endereco.sun_path, caminho.c_str(), caminho.size() + 1);
    // Not blocking: a server whose queue of pending connections is full (busy, or ending) answers
    // EAGAIN at once instead of holding the client, which then tries again as activation does.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    int r = 0;
    do {
        r = ::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco);
    } while (r != 0 && errno == EINTR);
    // Any failure other than EINTR, including a full queue of pending connections, closes the
    // socket and yields -1.
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FluxoUnix::FluxoUnix(LacoDeEventos& laco, int fd)
    : laco_(laco),
      fd_(NaoBloqueante(fd)),
      leitura_(laco.Porta(), fd, kj::UnixEventPort::FdObserver::OBSERVE_READ),
      buffer_(kTamanhoBuffer) {}

// tls_ is set after delegation, so the plain constructor's setup runs unchanged.
FluxoUnix::FluxoUnix(LacoDeEventos& laco, int fd, std::unique_ptr<SessaoTls> tls)
    : FluxoUnix(laco, fd) {
    tls_ = std::move(tls);
}

// Undoes what the stream may still hold with the loop: its probe entry, a scheduled flush, and the
// always-ask-the-port request taken by EsperaEspaco while escrita_ exists.
FluxoUnix::~FluxoUnix() noexcept(false) {
    laco_.Dispensa(*this);
    if (descargaAgendada_) {
        laco_.EsqueceDescarga(*this);
    }
    if (escrita_) {
        laco_.DeixaDeConsultarAPortaSempre();
    }
}

// Each call replaces pendente_. Example: with 10 bytes buffered, minBytes 4 and maxBytes 8, it
// copies 8 and resolves at once without touching the socket.
kj::Promise<size_t> FluxoUnix::tryRead(void* buffer, size_t minBytes, size_t maxBytes) {
    pendente_ = Leitura{static_cast<kj::byte*>(buffer), minBytes, maxBytes, 0};
    const int erro = Avanca(pendente_, false);
    if (erro == 0) {
        return pendente_.lidos;
    }
    if (erro != EAGAIN) {
        return Falha("recv", erro);
    }
    auto par = kj::newPromiseAndFulfiller<size_t>();
    leituraEmEspera_ = kj::mv(par.fulfiller);
    laco_.Sonde(*this);
    return kj::mv(par.promise);
}

// `pergunta` is true only on the first pass, so a socket found empty during this call is not asked
// twice. At the stream's end it returns 0 with fewer than `minimo` bytes, which kj reads as end of
// stream.
int FluxoUnix::Avanca(Leitura& leitura, bool mesmoVazio) {
    for (bool pergunta = mesmoVazio;; pergunta = false) {
        const size_t guardados = std::min(fim_ - inicio_, leitura.maximo - leitura.lidos);
        std::memcpy(leitura.destino + leitura.lidos, buffer_.data() + inicio_, guardados);
        inicio_ += guardados;
        leitura.lidos += guardados;
        if (leitura.lidos >= leitura.minimo || fimDoFluxo_) {
            return 0;
        }
        if (vazio_ && !pergunta) {
            return EAGAIN;
        }
        if (vazio_ && tls_ && !tls_->TemChegada()) {
            // The look asks an empty socket as cheaply as without TLS.
            return EAGAIN;
        }
        // The socket is reached only after the buffer is drained, so refilling from offset 0 loses
        // nothing. Example: 70 KiB still missing, which is at least 64 KiB, so recv writes
        // straight into the caller's memory.
        const size_t falta = leitura.maximo - leitura.lidos;
        const bool direto = falta >= buffer_.size();
        const size_t pedido = direto ? falta : buffer_.size();
        const ssize_t n = Recebe(direto ? leitura.destino + leitura.lidos : buffer_.data(), pedido);
        if (n > 0) {
            if (static_cast<size_t>(n) < pedido) {
                // A short read empties the socket.
                VigiaChegada();
            }
            if (direto) {
                leitura.lidos += static_cast<size_t>(n);
            } else {
                inicio_ = 0;
                fim_ = static_cast<size_t>(n);
            }
        } else if (n == 0) {
            // The next pass returns 0 with whatever was read so far.
            fimDoFluxo_ = true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            VigiaChegada();
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

void FluxoUnix::VigiaChegada() {
    // Armed before the loop next asks the event port, so data that comes after the read that found
    // the socket empty raises an edge that is seen. Already armed while the socket is known empty.
    if (vazio_) {
        return;
    }
    vazio_ = true;
    // The announcement whose continuation calls this may still be running: the new one takes the
    // other slot.
    anuncioAtual_ ^= 1;
    anuncios_[anuncioAtual_] = leitura_.whenBecomesReadable()
                                   .then([this] {
                                       // vazio_ is cleared first, so Avanca will ask the socket
                                       // again.
                                       vazio_ = false;
                                       ContinuaLeitura(false);
                                   })
                                   .eagerlyEvaluate(nullptr);
}

// Returns true when the waiting read finished or gained bytes. Sonda hands that result back to the
// loop.
bool FluxoUnix::ContinuaLeitura(bool mesmoVazio) {
    if (!leituraEmEspera_) {
        return false;
    }
    if (!leituraEmEspera_->isWaiting()) {
        // The waiting read was given up: its destination is no longer ours to fill.
        laco_.Dispensa(*this);
        leituraEmEspera_ = nullptr;
        return false;
    }
    const size_t antes = pendente_.lidos;
    const int erro = Avanca(pendente_, mesmoVazio);
    if (erro == EAGAIN) {
        // Partial progress also counts as something having come.
        return pendente_.lidos != antes;
    }
    laco_.Dispensa(*this);
    // The member is cleared before the read is settled, so the stream keeps no settled fulfiller.
    auto leitura = kj::mv(leituraEmEspera_);
    if (erro == 0) {
        leitura->fulfill(kj::cp(pendente_.lidos));
    } else {
        leitura->reject(Falha("recv", erro));
    }
    return true;
}

// The loop's look asks the socket even while it is known empty.
bool FluxoUnix::Sonda() {
    return ContinuaLeitura(true);
}

ssize_t FluxoUnix::Recebe(void* destino, size_t tamanho) {
    return tls_ ? tls_->Recebe(destino, tamanho) : ::recv(fd_, destino, tamanho, 0);
}

ssize_t FluxoUnix::Envia(const iovec* pecas, size_t quantas) {
    if (tls_) {
        return tls_->Envia(pecas, quantas);
    }
    msghdr mensagem{};
    mensagem.msg_iov = const_cast<iovec*>(pecas);
    mensagem.msg_iovlen = quantas;
    return ::sendmsg(fd_, &mensagem, MSG_NOSIGNAL);
}

// Each SessaoTls step says what it needs. The method recurses through continuations until the
// handshake is Pronto or Falhou. Pronto releases any write observer that a QuerEscrever step
// created.
kj::Promise<void> FluxoUnix::Cumprimenta() {
    switch (tls_->Cumprimenta()) {
        case SessaoTls::Passo::Pronto:
            SoltaEscrita();
            return kj::READY_NOW;
        case SessaoTls::Passo::QuerLer:
            return leitura_.whenBecomesReadable().then([this] { return Cumprimenta(); });
        case SessaoTls::Passo::QuerEscrever:
            return EsperaEspaco().then([this] { return Cumprimenta(); });
        case SessaoTls::Passo::Falhou:
            break;
    }
    return KJ_EXCEPTION(DISCONNECTED, "handshake TLS recusado", tls_->Falha());
}

kj::Own<FluxoUnix> FluxoTlsVerificado(LacoDeEventos& laco, int fd, kj::TlsContext& contexto,
                                      LadoTls lado, kj::Duration limite) {
    // Only the desktop side names the server it expects.
    const char* nomeDoServidor = lado == LadoTls::Cliente ? kNomeTlsServidor : nullptr;
    auto fluxo = kj::heap<FluxoUnix>(
        laco, fd, std::make_unique<SessaoTls>(ContextoOpenSsl(contexto), fd, lado, nomeDoServidor));
    auto prazo =
        laco.Prazo(limite).then([] { KJ_FAIL_REQUIRE("handshake TLS não concluído a tempo"); });
    // Blocks in the loop until the handshake ends or the deadline throws, whichever comes first.
    fluxo->Cumprimenta().exclusiveJoin(kj::mv(prazo)).wait(laco.Espera());
    KJ_REQUIRE(fluxo->Tls()->ParVerificado(), "certificado do outro lado não verificado");
    return fluxo;
}

kj::Promise<void> FluxoUnix::write(const void* buffer, size_t size) {
    // The piece lives in the promise's continuation until the write is done.
    auto parte = kj::heap<kj::ArrayPtr<const kj::byte>>(static_cast<const kj::byte*>(buffer), size);
    auto partes = kj::arrayPtr(parte.get(), 1);
    return write(partes).attach(kj::mv(parte));
}

// The pieces array must stay valid until the promise resolves, since continuations keep only the
// ArrayPtr. Example: saida_ holds 60 KiB and an 8 KiB write arrives. Junta refuses because 68 KiB
// exceeds 64 KiB, but 8 KiB is within the gather limit, so the stream flushes and retries, and
// Junta then succeeds.
kj::Promise<void> FluxoUnix::write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) {
    // A recorded failure is repeated to every later write.
    KJ_IF_MAYBE (falha, falhaDeEscrita_) {
        return kj::cp(*falha);
    }
    if (descargaEsperando_) {
        return descargaEmCurso_.addBranch().then([this, pieces] { return write(pieces); });
    }
    if (Junta(pieces)) {
        return kj::READY_NOW;
    }
    if (Tamanho(pieces) > kMaiorEscritaJunta) {
        // Too large to copy: what is gathered leaves first, then the pieces straight from the
        // caller.
        return Descarrega().then([this, pieces] { return Grava(pieces, 0, 0); });
    }
    return Descarrega().then([this, pieces] { return write(pieces); });
}

// The bytes are copied, so the write resolves at once although they have not been sent yet. Writes
// are refused while a flush waits, so saida_ never reallocates under an in-flight send.
bool FluxoUnix::Junta(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes) {
    const size_t total = Tamanho(partes);
    if (falhaDeEscrita_ != nullptr || descargaEsperando_ || total > kMaiorEscritaJunta ||
        saida_.size() + total > kTamanhoBuffer) {
        return false;
    }
    for (const auto& parte : partes) {
        saida_.insert(saida_.end(), parte.begin(), parte.end());
    }
    AgendaDescarga();
    return true;
}

// One loop callback per batch, however many writes join it.
void FluxoUnix::AgendaDescarga() {
    if (descargaAgendada_) {
        return;
    }
    descargaAgendada_ = true;
    laco_.DescarregaQuandoLivre(*this);
}

void FluxoUnix::DescarregaAgora() {
    descargaAgendada_ = false;
    if (descargaEsperando_ || saida_.empty()) {
        return;
    }
    // When the socket fills, descarga_ keeps the flush running eagerly and stores any rejection in
    // falhaDeEscrita_, so the next write reports it.
    if (TentaDescarregar() == EAGAIN) {
        descarga_ = descargaEmCurso_.addBranch().eagerlyEvaluate(
            [this](kj::Exception&& falha) { falhaDeEscrita_ = kj::mv(falha); });
    }
}

int FluxoUnix::TentaDescarregar() {
    // pedacoDaSaida_ is a member because the continuation keeps an ArrayPtr pointing to it.
    pedacoDaSaida_ = kj::arrayPtr(saida_.data(), saida_.size());
    const auto partes = kj::arrayPtr(&pedacoDaSaida_, 1);
    size_t parte = 0;
    size_t deslocamento = 0;
    const int erro = Escreve(partes, parte, deslocamento);
    if (erro == 0) {
        saida_.clear();
        return 0;
    }
    if (erro != EAGAIN) {
        falhaDeEscrita_ = Falha("sendmsg", erro);
        return erro;
    }
    // Nothing is added to the gathered bytes until they are all sent.
    descargaEsperando_ = true;
    // parte and deslocamento, as advanced by Escreve, are captured so the send resumes at that
    // exact byte. If Grava rejects, descargaEsperando_ stays set and every later branch carries
    // that failure.
    descargaEmCurso_ = EsperaEspaco()
                           .then([this, partes, parte, deslocamento] {
                               return Grava(partes, parte, deslocamento);
                           })
                           .then([this] {
                               saida_.clear();
                               descargaEsperando_ = false;
                           })
                           .fork();
    return EAGAIN;
}

kj::Promise<void> FluxoUnix::Descarrega() {
    if (descargaEsperando_) {
        return descargaEmCurso_.addBranch();
    }
    if (saida_.empty()) {
        return kj::READY_NOW;
    }
    const int erro = TentaDescarregar();
    if (erro == 0) {
        return kj::READY_NOW;
    }
    if (erro == EAGAIN) {
        return descargaEmCurso_.addBranch();
    }
    return Falha("sendmsg", erro);
}

// Example: pieces of 10 and 20 bytes, starting at (0, 0). If the send takes 15 bytes, the first
// piece is done and the position becomes (1, 5). A piece finished exactly is skipped by the
// leading while loop.
int FluxoUnix::Escreve(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes, size_t& parte,
                       size_t& deslocamento) {
    for (;;) {
        while (parte < partes.size() && deslocamento == partes[parte].size()) {
            ++parte;
            deslocamento = 0;
        }
        if (parte == partes.size()) {
            // With TLS, all plaintext being accepted is not enough: what the session still holds
            // must go out too, with the same return convention.
            return tls_ ? tls_->Descarrega() : 0;
        }
        iovec vetor[IOV_MAX];
        size_t quantos = 0;
        // At most IOV_MAX pieces per send; the rest go on the next pass.
        for (size_t i = parte; i < partes.size() && quantos < IOV_MAX; ++i) {
            const size_t inicio = i == parte ? deslocamento : 0;
            vetor[quantos].iov_base = const_cast<kj::byte*>(partes[i].begin() + inicio);
            vetor[quantos].iov_len = partes[i].size() - inicio;
            ++quantos;
        }
        const ssize_t n = Envia(vetor, quantos);
        if (n >= 0) {
            for (auto restante = static_cast<size_t>(n); restante > 0;) {
                const size_t avanco = std::min(restante, partes[parte].size() - deslocamento);
                deslocamento += avanco;
                restante -= avanco;
                if (deslocamento == partes[parte].size() && restante > 0) {
                    ++parte;
                    deslocamento = 0;
                }
            }
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return EAGAIN;
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

kj::Promise<void> FluxoUnix::EsperaEspaco() {
    if (!escrita_) {
        // The writability observer gets its own descriptor, separate from the one the read
        // observer watches.
        duplicata_ = kj::AutoCloseFd(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
        if (duplicata_.get() < 0) {
            return Falha("dup", errno);
        }
        escrita_ = kj::heap<kj::UnixEventPort::FdObserver>(
            laco_.Porta(), duplicata_.get(), kj::UnixEventPort::FdObserver::OBSERVE_WRITE);
        // Paired with DeixaDeConsultarAPortaSempre in SoltaEscrita and in the destructor.
        laco_.ConsultaAPortaSempre();
    }
    return escrita_->whenBecomesWritable();
}

void FluxoUnix::SoltaEscrita() {
    if (escrita_) {
        // The observer is dropped before the duplicate descriptor it watches is closed.
        escrita_ = nullptr;
        duplicata_ = nullptr;
        laco_.DeixaDeConsultarAPortaSempre();
    }
}

// Takes parte and deslocamento by value and recurses after each wait for room. It drops the write
// observer once everything is sent.
kj::Promise<void> FluxoUnix::Grava(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes,
                                   size_t parte, size_t deslocamento) {
    const int erro = Escreve(partes, parte, deslocamento);
    if (erro == 0) {
        SoltaEscrita();
        return kj::READY_NOW;
    }
    if (erro != EAGAIN) {
        return Falha("sendmsg", erro);
    }
    return EsperaEspaco().then(
        [this, partes, parte, deslocamento] { return Grava(partes, parte, deslocamento); });
}

kj::Promise<void> FluxoUnix::whenWriteDisconnected() {
    // Never resolves: a departed peer shows up only as the end of reads.
    return kj::NEVER_DONE;
}

// The flush starts first. If it ended at once, whether sent or failed, the write side shuts
// immediately. Otherwise the shutdown waits for the flush, and its failures are discarded. TLS is
// ended before SHUT_WR, so whatever Encerra sends goes first.
void FluxoUnix::shutdownWrite() {
    auto descarga = Descarrega();
    const auto encerra = [this] {
        if (tls_) {
            tls_->Encerra();
        }
        ::shutdown(fd_, SHUT_WR);
    };
    if (!descargaEsperando_) {
        encerra();
        return;
    }
    encerramento_ = descarga.then(encerra).eagerlyEvaluate([](kj::Exception&&) {});
}

// Only the socket's read direction is shut; its writes are untouched.
void FluxoUnix::abortRead() {
    ::shutdown(fd_, SHUT_RD);
}

kj::Maybe<int> FluxoUnix::getFd() const {
    return fd_.get();
}

}  // namespace rivedu
