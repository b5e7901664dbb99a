// The byte stream of an RPC connection over a connected socket, on both sides: a Unix socket, or a
// desktop's TCP connection with TLS between the ends (SessaoTls, which reads and writes the socket
// in this stream's place).
//
// kj's own socket stream watches its socket for reading and for writing at once, and a Unix socket
// reports room to write each time the peer reads: every call then woke each side's thread about
// twice more than its messages need. This stream watches for reading only, and for writing only
// while a write waits for room in a full socket (through a duplicate of the descriptor, dropped
// when the write is done).
//
// Reads go through a buffer, so one recv() takes a message's header and body and the messages
// after it; reads larger than the buffer go straight to the caller. Once a read has found the
// socket empty, the stream does not ask it again until data is announced, or until the event
// loop's look before sleeping asks it on the stream's behalf.
//
// Small writes are gathered and sent together when the event loop has nothing else to do (before
// it asks its event port), so
// messages that follow one another (the end of one call and the next call) leave in one sendmsg().
// The socket calls recv() and sendmsg() skip the file layer (position lock, permission hooks) that
// read() and writev() go through; a peer that has gone away makes a write fail instead of raising
// SIGPIPE.
#pragma once

#include <kj/async-io.h>
#include <kj/async-unix.h>
#include <kj/io.h>
#include <sys/uio.h>

#include <memory>
#include <string>
#include <vector>

#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/gathered_output.h"
#include "server/host/tls/tls_context.h"

namespace rivedu {

// A socket connected to the Unix socket at that path (non-blocking, close-on-exec), or -1 when
// nobody answers there or its queue of pending connections is full.
int ConectaUnix(const std::string& caminho);

class SessaoTls;

class FluxoUnix final : public kj::AsyncIoStream,
                        public SaidaQueJunta,
                        private Sondavel,
                        private Descarregavel {
  public:
    // Takes the descriptor, which it makes non-blocking and closes when destroyed.
    FluxoUnix(LacoDeEventos& laco, int fd);
    // The same stream through TLS: every byte read and written goes through `tls`, whose handshake
    // Cumprimenta() takes first.
    FluxoUnix(LacoDeEventos& laco, int fd, std::unique_ptr<SessaoTls> tls);
    ~FluxoUnix() noexcept(false);

    // The TLS handshake, waiting on the socket as reads and writes do; fails when the peer is
    // refused. The stream is read and written only after it.
    kj::Promise<void> Cumprimenta();
    const SessaoTls* Tls() const { return tls_.get(); }

    kj::Promise<size_t> tryRead(void* buffer, size_t minBytes, size_t maxBytes) override;
    kj::Promise<void> write(const void* buffer, size_t size) override;
    kj::Promise<void> write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) override;
    bool Junta(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes) override;
    // Known only through reading: a peer that goes away ends the reads.
    kj::Promise<void> whenWriteDisconnected() override;
    // Sends what is gathered first.
    void shutdownWrite() override;
    void abortRead() override;
    kj::Maybe<int> getFd() const override;

  private:
    // The read in progress: where its bytes go, how many it needs and takes, how many it has.
    struct Leitura {
        kj::byte* destino = nullptr;
        size_t minimo = 0;
        size_t maximo = 0;
        size_t lidos = 0;
    };

    bool Sonda() override;
    // recv() and sendmsg() on the socket, or through TLS.
    ssize_t Recebe(void* destino, size_t tamanho);
    ssize_t Envia(const iovec* pecas, size_t quantas);
    // Moves what the buffer holds, then what the socket has, into the read: 0 when the read is
    // done, EAGAIN when the socket is empty first, or the error. `mesmoVazio` asks the socket even
    // when it is known to be empty.
    int Avanca(Leitura& leitura, bool mesmoVazio);
    void VigiaChegada();
    // Takes what has come for the waiting read and ends it when it is done; true when something
    // came.
    bool ContinuaLeitura(bool mesmoVazio);
    void AgendaDescarga();
    void DescarregaAgora() override;
    // Sends what is gathered as far as the socket takes it: 0 when all went, EAGAIN when the rest
    // waits for room (descargaEmCurso_ sends it), or the error (kept in falhaDeEscrita_).
    int TentaDescarregar();
    kj::Promise<void> Descarrega();
    // Writes the pieces from (parte, deslocamento) on as far as the socket takes them: 0 when all
    // went, EAGAIN when the socket is full, or the error.
    int Escreve(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes, size_t& parte,
                size_t& deslocamento);
    kj::Promise<void> EsperaEspaco();
    void SoltaEscrita();
    kj::Promise<void> Grava(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes, size_t parte,
                            size_t deslocamento);

    LacoDeEventos& laco_;
    kj::AutoCloseFd fd_;
    std::unique_ptr<SessaoTls> tls_;
    kj::UnixEventPort::FdObserver leitura_;

    std::vector<kj::byte> buffer_;
    size_t inicio_ = 0;
    size_t fim_ = 0;
    bool fimDoFluxo_ = false;
    // The socket was found empty and no data has been announced since.
    bool vazio_ = false;
    Leitura pendente_;
    kj::Own<kj::PromiseFulfiller<size_t>> leituraEmEspera_;

    // Gathered writes not yet sent, and whether a send of them waits for room in the socket.
    std::vector<kj::byte> saida_;
    kj::ArrayPtr<const kj::byte> pedacoDaSaida_;
    bool descargaAgendada_ = false;
    bool descargaEsperando_ = false;
    kj::Maybe<kj::Exception> falhaDeEscrita_;
    // While a write waits for room: a duplicate of the descriptor and its observer.
    kj::AutoCloseFd duplicata_;
    kj::Own<kj::UnixEventPort::FdObserver> escrita_;

    // Last, so they go before the members their continuations use.
    kj::Promise<void> anuncios_[2] = {nullptr, nullptr};
    size_t anuncioAtual_ = 0;
    kj::Promise<void> descarga_ = nullptr;
    kj::ForkedPromise<void> descargaEmCurso_ = nullptr;
    kj::Promise<void> encerramento_ = nullptr;
};

// The stream of a connected TCP socket (which it takes) once the TLS handshake of `lado` with
// `contexto` has completed within `limite` and the peer's certificate has verified (a desktop's
// also names the server); throws otherwise.
kj::Own<FluxoUnix> FluxoTlsVerificado(LacoDeEventos& laco, int fd, kj::TlsContext& contexto,
                                      LadoTls lado, kj::Duration limite);

}  // namespace rivedu
