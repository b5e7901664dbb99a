// TLS 1.3 over a connected, non-blocking socket, driven by the stream that owns the socket.
//
// kj's TLS stream moved every byte through 8 KiB rings of its own over the socket's stream, with
// turns of the event loop between them. Here OpenSSL reads from the socket itself (several records
// a recv when they have come), so a byte crosses from the kernel into OpenSSL's record buffer and
// from there, decrypted, into the reader's buffer. The records a write makes are gathered up to 64
// KiB and sent together (one send for several records, never raising SIGPIPE). Reads and writes
// answer as recv() and sendmsg() do, with errno set the same way, so the stream waits on the socket
// for TLS as it does without it.
#pragma once

#include <openssl/types.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <string>
#include <vector>

#include "server/host/tls/tls_context.h"

namespace rivedu {

class SessaoTls {
  public:
    // A session of `contexto` over `fd` (which stays the caller's). A client checks that the
    // server's certificate names `nomeDoServidor`.
    SessaoTls(SSL_CTX* contexto, int fd, LadoTls lado, const char* nomeDoServidor);
    ~SessaoTls();
    SessaoTls(const SessaoTls&) = delete;
    SessaoTls& operator=(const SessaoTls&) = delete;

    enum class Passo { Pronto, QuerLer, QuerEscrever, Falhou };
    // Takes the handshake as far as the socket allows.
    Passo Cumprimenta();
    // After the handshake: the peer presented a certificate and it verified against the office's
    // CA (and, on a client, names the server).
    bool ParVerificado() const;
    // What OpenSSL said when the session could not be made or the handshake failed.
    std::string Falha() const { return falha_; }

    // Like recv(): the bytes read (fewer than `tamanho` only when the socket has nothing more),
    // 0 at the end of the stream, or -1 with errno (EAGAIN when nothing has come).
    ssize_t Recebe(void* destino, size_t tamanho);
    // Whether a read would find something (bytes OpenSSL holds, or the socket's), without a read.
    bool TemChegada() const;
    // Like sendmsg() of the pieces: the bytes written, or -1 with errno (EAGAIN when the socket is
    // full).
    ssize_t Envia(const iovec* pecas, size_t quantas);
    // Sends the records made and not yet sent: 0 when none is left, else errno (EAGAIN when the
    // socket is full). A write is done only when this is 0.
    int Descarrega();
    // Tells the peer the stream ends here (close_notify), as far as the socket takes it.
    void Encerra();

  private:
    // OpenSSL's way to the socket.
    struct Bio;
    friend struct Bio;

    // Maps a failed OpenSSL call to recv()'s answer: 0 at the end, -1 with errno.
    ssize_t Erro(int resultado);

    int fd_;
    SSL* ssl_ = nullptr;
    std::string falha_;
    // Records made and not yet sent, from `enviados_` on.
    std::vector<char> registros_;
    size_t enviados_ = 0;
};

}  // namespace rivedu
