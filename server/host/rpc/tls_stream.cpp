/*
 * Wraps a kj async stream in TLS through OpenSSL memory BIOs. Ciphertext read from the stream goes
 * into entrada_, and whatever OpenSSL writes to saida_ is taken by Envia and written to the
 * stream. Each send is chained after the previous one through the forked ultimaEnvio_, so bytes
 * leave in order. Cliente and Servidor set the side, drive Aperta to the end of the handshake and
 * refuse an unverified peer. Le reads ciphertext from the stream only when OpenSSL asks for it,
 * and Escreve encrypts in rounds of about kRodada, awaiting each round's send. Sends started in
 * the background go to tarefas_.
 */
#include "server/host/rpc/tls_stream.h"

#include <kj/debug.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <climits>
#include <string>

namespace rivedu {

namespace {

// The most a TLS record carries.
constexpr size_t kRegistro = 16384;
// How much plaintext is encrypted before it is sent, and the most one read takes from the stream.
constexpr size_t kRodada = 65536;

// OpenSSL's reason for a failure, and its error queue left empty for the next session.
std::string MotivoOpenSsl() {
    std::string motivo;
    for (unsigned long e = ERR_get_error(); e != 0; e = ERR_get_error()) {
        char texto[256];
        ERR_error_string_n(e, texto, sizeof texto);
        motivo += motivo.empty() ? texto : std::string("; ") + texto;
    }
    // Reading drains the queue; "sem detalhe" stands in when it held nothing.
    return motivo.empty() ? "sem detalhe" : motivo;
}

}  // namespace

// One stream read takes up to kRodada bytes. ultimaEnvio_ starts as a ready fork so the first
// Envia has something to chain on, and tarefas_ reports its failures to this object.
FluxoTls::FluxoTls(SSL_CTX* contexto, kj::Own<kj::AsyncIoStream> fluxo)
    : fluxo_(kj::mv(fluxo)),
      ssl_(SSL_new(contexto)),
      leitura_(kRodada),
      ultimaEnvio_(kj::Promise<void>(kj::READY_NOW).fork()),
      tarefas_(*this) {
    KJ_REQUIRE(ssl_ != nullptr, "sessão TLS não criada", MotivoOpenSsl().c_str());
    entrada_ = BIO_new(BIO_s_mem());
    saida_ = BIO_new(BIO_s_mem());
    KJ_REQUIRE(entrada_ != nullptr && saida_ != nullptr, "sessão TLS não criada");
    // An empty input is "try again later", not the end of the stream.
    BIO_set_mem_eof_return(entrada_, -1);
    // The SSL now owns both BIOs and SSL_free releases them; entrada_ and saida_ are only borrowed
    // pointers.
    SSL_set_bio(ssl_, entrada_, saida_);
    // No resumption: every desktop connects with its certificate.
    SSL_set_num_tickets(ssl_, 0);
}

FluxoTls::~FluxoTls() noexcept(false) {
    SSL_free(ssl_);
}

// The side and the checks on the server's name must be set before the handshake's first step.
kj::Promise<kj::Own<FluxoTls>> FluxoTls::Cliente(SSL_CTX* contexto,
                                                 kj::Own<kj::AsyncIoStream> fluxo,
                                                 const char* nomeServidor) {
    kj::Own<FluxoTls> tls(new FluxoTls(contexto, kj::mv(fluxo)),
                          kj::_::HeapDisposer<FluxoTls>::instance);
    SSL_set_connect_state(tls->ssl_);
    SSL_set_verify(tls->ssl_, SSL_VERIFY_PEER, nullptr);
    KJ_REQUIRE(SSL_set_tlsext_host_name(tls->ssl_, nomeServidor) == 1 &&
                   X509_VERIFY_PARAM_set1_host(SSL_get0_param(tls->ssl_), nomeServidor, 0) == 1,
               "sessão TLS não criada", MotivoOpenSsl().c_str());
    // The reference is taken before `tls` is moved into the continuation, so Aperta is never
    // called through a moved-from Own. The continuation keeps the object alive until the handshake
    // ends.
    auto& referencia = *tls;
    return referencia.Aperta().then([tls = kj::mv(tls)]() mutable -> kj::Own<FluxoTls> {
        KJ_REQUIRE(tls->ParVerificado(), "certificado do servidor não aceito");
        return kj::mv(tls);
    });
}

// No verify mode is set here, so asking for a desktop certificate is left to the context. The
// check after the handshake refuses a desktop without a verified certificate in any case.
kj::Promise<kj::Own<FluxoTls>> FluxoTls::Servidor(SSL_CTX* contexto,
                                                  kj::Own<kj::AsyncIoStream> fluxo) {
    kj::Own<FluxoTls> tls(new FluxoTls(contexto, kj::mv(fluxo)),
                          kj::_::HeapDisposer<FluxoTls>::instance);
    SSL_set_accept_state(tls->ssl_);
    auto& referencia = *tls;
    return referencia.Aperta().then([tls = kj::mv(tls)]() mutable -> kj::Own<FluxoTls> {
        KJ_REQUIRE(tls->ParVerificado(), "certificado do desktop não aceito");
        return kj::mv(tls);
    });
}

bool FluxoTls::ParVerificado() const {
    // get1 adds a reference, released at once, because only the certificate's presence matters.
    X509* certificado = SSL_get1_peer_certificate(ssl_);
    if (certificado == nullptr) {
        return false;
    }
    X509_free(certificado);
    return SSL_get_verify_result(ssl_) == X509_V_OK;
}

// One step of the handshake. With memory BIOs, writing never blocks, so only WANT_READ means
// waiting. On a client, the first step writes ClientHello and wants input; a later step finishes,
// and its last messages are sent before the promise resolves.
kj::Promise<void> FluxoTls::Aperta() {
    ERR_clear_error();
    const int r = SSL_do_handshake(ssl_);
    const int erro = r == 1 ? SSL_ERROR_NONE : SSL_get_error(ssl_, r);
    if (erro != SSL_ERROR_NONE && erro != SSL_ERROR_WANT_READ) {
        // The alert OpenSSL wrote goes to the peer before the failure ends the connection.
        const std::string motivo = MotivoOpenSsl();
        return Envia().then([motivo]() -> kj::Promise<void> {
            return KJ_EXCEPTION(DISCONNECTED, "handshake TLS recusado", motivo.c_str());
        });
    }
    auto enviado = Envia();
    if (erro == SSL_ERROR_NONE) {
        return enviado;
    }
    // Sends what this step produced, reads more ciphertext, then takes the next step; the
    // recursion goes through promises, not the stack.
    return enviado.then([this] { return Recebe(); }).then([this](bool fim) -> kj::Promise<void> {
        if (fim) {
            return KJ_EXCEPTION(DISCONNECTED, "conexão encerrada durante o handshake TLS");
        }
        return Aperta();
    });
}

// Once the end has been seen it stays seen, with no further reads. Each read waits for at least
// one byte and takes up to the buffer's 64 KiB.
kj::Promise<bool> FluxoTls::Recebe() {
    if (fimDoFluxo_) {
        return true;
    }
    return fluxo_->tryRead(leitura_.data(), 1, leitura_.size()).then([this](size_t n) {
        if (n == 0) {
            fimDoFluxo_ = true;
            return true;
        }
        KJ_REQUIRE(BIO_write(entrada_, leitura_.data(), static_cast<int>(n)) == static_cast<int>(n),
                   "memória esgotada na sessão TLS");
        return false;
    });
}

kj::Promise<size_t> FluxoTls::tryRead(void* buffer, size_t minBytes, size_t maxBytes) {
    return Le(static_cast<kj::byte*>(buffer), minBytes, maxBytes, 0);
}

// Takes as much plaintext as OpenSSL already holds before waiting. With minimo 1 and maximo 100,
// if 30 bytes are decoded it returns 30 without reading the stream. With minimo 50 it reads the
// stream and continues from lidos 30. At the stream's end it returns what it has, possibly fewer
// than minimo.
kj::Promise<size_t> FluxoTls::Le(kj::byte* destino, size_t minimo, size_t maximo, size_t lidos) {
    while (lidos < maximo) {
        ERR_clear_error();
        const int n = SSL_read(ssl_, destino + lidos,
                               static_cast<int>(std::min<size_t>(maximo - lidos, INT_MAX)));
        if (n > 0) {
            lidos += static_cast<size_t>(n);
            continue;
        }
        const int erro = SSL_get_error(ssl_, n);
        if (erro == SSL_ERROR_ZERO_RETURN) {
            // The peer closed its side.
            return lidos;
        }
        // Because the input BIO reports empty as a retry, a stream that simply ends never lands
        // here: Recebe reports the end and Le returns a short count.
        if (erro != SSL_ERROR_WANT_READ) {
            return KJ_EXCEPTION(DISCONNECTED, "sessão TLS interrompida", MotivoOpenSsl().c_str());
        }
        // Reading may have made OpenSSL answer the peer (a key update).
        if (BIO_ctrl_pending(saida_) > 0) {
            tarefas_.add(Envia());
        }
        if (lidos >= minimo) {
            return lidos;
        }
        return Recebe().then([this, destino, minimo, maximo, lidos](bool fim) {
            return fim ? kj::Promise<size_t>(lidos) : Le(destino, minimo, maximo, lidos);
        });
    }
    return lidos;
}

kj::Promise<void> FluxoTls::write(const void* buffer, size_t size) {
    const kj::ArrayPtr<const kj::byte> parte(static_cast<const kj::byte*>(buffer), size);
    // The one-piece array is attached to the promise because Escreve keeps only a view of it
    // across its continuations.
    auto partes = kj::heapArray<const kj::ArrayPtr<const kj::byte>>({parte});
    auto feito = Escreve(partes, 0, 0);
    return feito.attach(kj::mv(partes));
}

kj::Promise<void> FluxoTls::write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) {
    return Escreve(pieces, 0, 0);
}

void FluxoTls::Cifra(kj::ArrayPtr<const kj::byte> dados) {
    if (dados.size() == 0) {
        return;
    }
    // On memory buffers a write takes everything at once.
    ERR_clear_error();
    // The length fits an int because Escreve never passes more than kRodada bytes at once.
    KJ_REQUIRE(SSL_write(ssl_, dados.begin(), static_cast<int>(dados.size())) ==
                   static_cast<int>(dados.size()),
               "sessão TLS interrompida", MotivoOpenSsl().c_str());
}

// Pieces that together fit one record (kRegistro) are joined, so many small pieces do not become
// many tiny records. Larger ones are encrypted directly, at most kRodada at a time. With pieces of
// 10, 10 and 100 KiB: the first 10 KiB are joined; the second would overflow a record, so the
// first is encrypted alone and the second directly; then 64 KiB of the third. At 84 KiB the round
// stops and is sent, and the next round encrypts the last 36 KiB.
kj::Promise<void> FluxoTls::Escreve(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes,
                                    size_t parte, size_t deslocamento) {
    std::vector<kj::byte> juntos;
    size_t cifrados = 0;
    while (parte < partes.size() && cifrados < kRodada) {
        const auto resto = partes[parte].slice(deslocamento, partes[parte].size());
        if (juntos.size() + resto.size() <= kRegistro) {
            juntos.insert(juntos.end(), resto.begin(), resto.end());
            cifrados += resto.size();
            ++parte;
            deslocamento = 0;
            continue;
        }
        Cifra(kj::arrayPtr(juntos.data(), juntos.size()));
        juntos.clear();
        const size_t n = std::min(resto.size(), kRodada);
        Cifra(resto.slice(0, n));
        cifrados += n;
        deslocamento += n;
        if (deslocamento == partes[parte].size()) {
            ++parte;
            deslocamento = 0;
        }
    }
    // Bytes still joined are encrypted before the round is sent; an empty batch is skipped inside
    // Cifra.
    Cifra(kj::arrayPtr(juntos.data(), juntos.size()));
    auto enviado = Envia();
    if (parte >= partes.size()) {
        return enviado;
    }
    return enviado.then(
        [this, partes, parte, deslocamento] { return Escreve(partes, parte, deslocamento); });
}

// Takes all pending ciphertext at once and chains its write after every earlier send, so writers
// and Le's background sends never interleave on the stream. The returned branch resolves once this
// send and all earlier ones are done. With nothing pending it simply waits for the last send; a
// failed send breaks every later branch.
kj::Promise<void> FluxoTls::Envia() {
    const size_t pendente = BIO_ctrl_pending(saida_);
    if (pendente > 0) {
        auto dados = kj::heapArray<kj::byte>(pendente);
        BIO_read(saida_, dados.begin(), static_cast<int>(pendente));
        ultimaEnvio_ = ultimaEnvio_.addBranch()
                           .then([this, dados = kj::mv(dados)]() mutable {
                               auto escrito = fluxo_->write(dados.begin(), dados.size());
                               return escrito.attach(kj::mv(dados));
                           })
                           .fork();
    }
    return ultimaEnvio_.addBranch();
}

kj::Promise<void> FluxoTls::whenWriteDisconnected() {
    return fluxo_->whenWriteDisconnected();
}

void FluxoTls::shutdownWrite() {
    // close_notify must reach the stream before its write side closes. The method cannot wait, so
    // the sequence runs in tarefas_.
    SSL_shutdown(ssl_);
    tarefas_.add(Envia().then([this] { fluxo_->shutdownWrite(); }));
}

void FluxoTls::abortRead() {
    fluxo_->abortRead();
}

// The descriptor is the underlying stream's, so bytes read or written on it directly are
// ciphertext.
kj::Maybe<int> FluxoTls::getFd() const {
    return fluxo_->getFd();
}

void FluxoTls::taskFailed(kj::Exception&&) {
    // A send that fails fails the writes after it too: they report it.
}

}  // namespace rivedu
