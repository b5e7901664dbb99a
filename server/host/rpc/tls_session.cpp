/*
 * Runs TLS over a socket the caller keeps, through an OpenSSL BIO of its own instead of a socket
 * BIO. Reads go straight to recv on the descriptor. Writes only append encrypted records to
 * registros_, which Descarrega sends later and which EscreveNoSocket flushes once about
 * kBlocoDeEnvio would pile up. The owning stream calls Cumprimenta until Pronto, checks
 * ParVerificado, then moves data with Recebe and Envia, whose failures Erro turns into recv-style
 * answers with errno. After a write the caller keeps calling Descarrega until it returns 0.
 */
#include "server/host/rpc/tls_session.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <cerrno>

namespace rivedu {

namespace {

// OpenSSL reads this much from the socket at a time when it can (several records at once), and
// the records a write makes are sent in blocks of about this much.
constexpr int kLeituraAntecipada = 64 * 1024;
constexpr size_t kBlocoDeEnvio = 64 * 1024;

// The BIO's data is the SessaoTls set in the constructor, so it stays valid as long as the session
// that owns the SSL and its BIO.
SessaoTls& Sessao(BIO* bio) {
    return *static_cast<SessaoTls*>(BIO_get_data(bio));
}

// Drains the whole error queue, joining entries with "; ". The result is empty when the queue was
// empty, and the queue is left clear for the next call.
std::string TextoDosErros() {
    std::string texto;
    while (const unsigned long erro = ERR_get_error()) {
        char linha[256];
        ERR_error_string_n(erro, linha, sizeof linha);
        if (!texto.empty()) {
            texto += "; ";
        }
        texto += linha;
    }
    return texto;
}

}  // namespace

// Static callbacks with a friend's access to fd_, registros_ and enviados_.
struct SessaoTls::Bio {
    static int LeDoSocket(BIO* bio, char* destino, int tamanho);
    static int EscreveNoSocket(BIO* bio, const char* origem, int tamanho);
    static long ControlaSocket(BIO* bio, int comando, long, void*);
    static const BIO_METHOD* Metodos();
};

// The retry flag on EAGAIN or EINTR makes OpenSSL report WANT_READ instead of an error, which Erro
// later turns into EAGAIN. A 0 from recv (peer closed) passes through as end of input.
int SessaoTls::Bio::LeDoSocket(BIO* bio, char* destino, int tamanho) {
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::recv(Sessao(bio).fd_, destino, static_cast<size_t>(tamanho), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        BIO_set_retry_read(bio);
    }
    return static_cast<int>(n);
}

// Returns `tamanho` even when nothing reached the socket, so OpenSSL counts the record as written
// and never re-encrypts it.
int SessaoTls::Bio::EscreveNoSocket(BIO* bio, const char* origem, int tamanho) {
    BIO_clear_retry_flags(bio);
    SessaoTls& sessao = Sessao(bio);
    auto& registros = sessao.registros_;
    // Worked case: 60 KiB pending plus a 16 KiB record exceeds 64 KiB, so a flush runs. If the
    // socket took 10 KiB and then filled, 50 KiB remain, which is below the threshold, so the
    // record is appended (66 KiB held). Only with 64 KiB or more still unsent does OpenSSL get a
    // write retry.
    if (registros.size() - sessao.enviados_ + static_cast<size_t>(tamanho) > kBlocoDeEnvio) {
        const int erro = sessao.Descarrega();
        if (erro == EAGAIN && registros.size() - sessao.enviados_ >= kBlocoDeEnvio) {
            BIO_set_retry_write(bio);
            return -1;
        }
        if (erro != 0 && erro != EAGAIN) {
            errno = erro;
            return -1;
        }
    }
    registros.insert(registros.end(), origem, origem + tamanho);
    return tamanho;
}

// OpenSSL flushes the BIO after its handshake messages and after a write. Every command other than
// a flush answers 0.
long SessaoTls::Bio::ControlaSocket(BIO* bio, int comando, long, void*) {
    if (comando != BIO_CTRL_FLUSH) {
        return 0;
    }
    BIO_clear_retry_flags(bio);
    const int erro = Sessao(bio).Descarrega();
    if (erro == 0) {
        return 1;
    }
    if (erro == EAGAIN) {
        BIO_set_retry_write(bio);
    }
    return -1;
}

// Built once by a thread-safe static initialiser and never freed. BIO_get_new_index gives the BIO
// a type number of its own.
const BIO_METHOD* SessaoTls::Bio::Metodos() {
    static const BIO_METHOD* const metodos = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "rivedu socket");
        BIO_meth_set_read(m, LeDoSocket);
        BIO_meth_set_write(m, EscreveNoSocket);
        BIO_meth_set_ctrl(m, ControlaSocket);
        return m;
    }();
    return metodos;
}

// Send loop: EINTR is retried. On EAGAIN, enviados_ is kept so the next call resumes mid-record.
// When all is sent, the vector is cleared so the buffer does not grow without end. MSG_NOSIGNAL
// turns a closed peer into EPIPE instead of SIGPIPE.
int SessaoTls::Descarrega() {
    while (enviados_ < registros_.size()) {
        const ssize_t n =
            ::send(fd_, registros_.data() + enviados_, registros_.size() - enviados_, MSG_NOSIGNAL);
        if (n >= 0) {
            enviados_ += static_cast<size_t>(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return EAGAIN;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    registros_.clear();
    enviados_ = 0;
    return 0;
}

// When SSL_new fails, ssl_ stays null and Cumprimenta answers Falhou; falha_ keeps OpenSSL's text
// for Falha().
SessaoTls::SessaoTls(SSL_CTX* contexto, int fd, LadoTls lado, const char* nomeDoServidor)
    : fd_(fd) {
    ssl_ = SSL_new(contexto);
    BIO* bio = ssl_ ? BIO_new(Bio::Metodos()) : nullptr;
    if (!bio) {
        falha_ = TextoDosErros();
        return;
    }
    BIO_set_data(bio, this);
    BIO_set_init(bio, 1);
    // Giving one BIO for both directions hands it to ssl_, so SSL_free in the destructor frees it
    // too.
    SSL_set_bio(ssl_, bio, bio);
    // Each write returns once a record has gone, so a full socket leaves whole records behind and
    // the next write goes on from where the last one stopped.
    SSL_set_mode(ssl_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // With read-ahead and a 64 KiB buffer, one recv can take several records at once.
    SSL_set_read_ahead(ssl_, 1);
    SSL_set_default_read_buffer_len(ssl_, kLeituraAntecipada);
    // A peer that closes its socket without close_notify ends the stream as a close does; what
    // it left unfinished is refused by the message layer above.
    SSL_set_options(ssl_, SSL_OP_IGNORE_UNEXPECTED_EOF);
    if (lado == LadoTls::Servidor) {
        // On this side the server's own cipher order wins. Whether a client certificate is
        // requested comes from the context's settings, copied by SSL_new.
        SSL_set_options(ssl_, SSL_OP_CIPHER_SERVER_PREFERENCE);
        SSL_set_accept_state(ssl_);
    } else {
        // The client sends the name as SNI and makes the certificate check require it. With
        // SSL_VERIFY_PEER, a server certificate that fails verification fails the handshake
        // itself.
        SSL_set_tlsext_host_name(ssl_, nomeDoServidor);
        X509_VERIFY_PARAM_set1_host(SSL_get0_param(ssl_), nomeDoServidor, 0);
        SSL_set_verify(ssl_, SSL_VERIFY_PEER, nullptr);
        SSL_set_connect_state(ssl_);
    }
}

SessaoTls::~SessaoTls() {
    SSL_free(ssl_);
}

SessaoTls::Passo SessaoTls::Cumprimenta() {
    if (!ssl_) {
        return Passo::Falhou;
    }
    // SSL_get_error consults the thread's error queue, so stale entries from another session must
    // go first.
    ERR_clear_error();
    const int r = SSL_do_handshake(ssl_);
    if (r == 1) {
        return Passo::Pronto;
    }
    switch (SSL_get_error(ssl_, r)) {
        case SSL_ERROR_WANT_READ:
            return Passo::QuerLer;
        case SSL_ERROR_WANT_WRITE:
            // Comes from ControlaSocket: a flush of the handshake messages that meets a full
            // socket asks for a retry.
            return Passo::QuerEscrever;
        default:
            falha_ = TextoDosErros();
            return Passo::Falhou;
    }
}

bool SessaoTls::ParVerificado() const {
    // The certificate must be present and have verified; get0 takes no reference, so nothing needs
    // freeing.
    return ssl_ && SSL_get0_peer_certificate(ssl_) != nullptr &&
           SSL_get_verify_result(ssl_) == X509_V_OK;
}

// Reads until the buffer is full or OpenSSL stops. Asked for 100 bytes, if 40 arrive and then
// WANT_READ comes, the call returns 40 and the next call returns -1 with EAGAIN.
ssize_t SessaoTls::Recebe(void* destino, size_t tamanho) {
    auto* bytes = static_cast<char*>(destino);
    size_t total = 0;
    while (total < tamanho) {
        ERR_clear_error();
        size_t lidos = 0;
        const int r = SSL_read_ex(ssl_, bytes + total, tamanho - total, &lidos);
        if (r == 1) {
            total += lidos;
            continue;
        }
        if (total > 0) {
            // What came is handed over; the next read meets the same condition again.
            break;
        }
        return Erro(r);
    }
    return static_cast<ssize_t>(total);
}

bool SessaoTls::TemChegada() const {
    char byte = 0;
    // SSL_has_pending also counts bytes of records not yet decrypted. The peek consumes nothing.
    // An end of stream (recv 0) or a socket error also counts as an arrival, so the reader goes on
    // to meet it.
    return SSL_has_pending(ssl_) == 1 || ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0 ||
           (errno != EAGAIN && errno != EWOULDBLOCK);
}

// Partial-write mode makes SSL_write_ex return after each record, so a full socket stops the loop
// between records. Anything written is reported as a short write; with nothing written, an end of
// session becomes EPIPE, as a write to a closed socket would give.
ssize_t SessaoTls::Envia(const iovec* pecas, size_t quantas) {
    size_t total = 0;
    for (size_t i = 0; i < quantas; ++i) {
        const auto* inicio = static_cast<const char*>(pecas[i].iov_base);
        for (size_t feitos = 0; feitos < pecas[i].iov_len;) {
            ERR_clear_error();
            size_t escritos = 0;
            const int r = SSL_write_ex(ssl_, inicio + feitos, pecas[i].iov_len - feitos, &escritos);
            if (r != 1) {
                if (total > 0) {
                    return static_cast<ssize_t>(total);
                }
                const ssize_t erro = Erro(r);
                if (erro == 0) {
                    errno = EPIPE;
                }
                return -1;
            }
            feitos += escritos;
            total += escritos;
        }
    }
    return static_cast<ssize_t>(total);
}

// SSL_shutdown only appends close_notify to registros_; one Descarrega then tries to send it, and
// its result is dropped. The queue is cleared on both sides so nothing leaks into a later
// SSL_get_error on this thread.
void SessaoTls::Encerra() {
    ERR_clear_error();
    SSL_shutdown(ssl_);
    ERR_clear_error();
    Descarrega();
}

ssize_t SessaoTls::Erro(int resultado) {
    // Errno is saved first because SSL_ERROR_SYSCALL is read through it: 0 means the peer closed
    // without an error, anything else is the socket's own failure.
    const int erro = errno;
    switch (SSL_get_error(ssl_, resultado)) {
        case SSL_ERROR_WANT_READ:
        case SSL_ERROR_WANT_WRITE:
            errno = EAGAIN;
            return -1;
        case SSL_ERROR_ZERO_RETURN:
            return 0;
        case SSL_ERROR_SYSCALL:
            if (erro == 0) {
                return 0;
            }
            errno = erro;
            return -1;
        default:
            // Protocol and verification failures have no errno of their own, so they are reported
            // as EPROTO.
            errno = EPROTO;
            return -1;
    }
}

}  // namespace rivedu
