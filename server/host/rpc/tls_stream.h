// TLS over a connected stream (FluxoUnix over a TCP socket) with the OpenSSL context of the
// office's certificates (tls_context.h), for the RPC of desktops.
//
// kj's own TLS stream moves every byte through two 8 KiB rings and several turns of the event loop
// per ring, and encrypts each piece of a write as a record of its own. Here OpenSSL works on
// memory buffers: what comes from the socket (up to 64 KiB a read) is handed to OpenSSL whole, the
// leading small pieces of a write (an RPC message's segment table and small segments, up to one
// record) are encrypted as one record, and a large write goes out 64 KiB of plaintext at a time,
// so the peer decrypts the first part while the rest is encrypted.
#pragma once

#include <kj/async-io.h>
#include <openssl/ssl.h>

#include <vector>

namespace rivedu {

class FluxoTls final : public kj::AsyncIoStream, private kj::TaskSet::ErrorHandler {
  public:
    // The handshake as the desktop: the server must present a certificate for `nomeServidor`
    // issued by the context's CA. Fails (a kj exception) when the handshake does.
    static kj::Promise<kj::Own<FluxoTls>> Cliente(SSL_CTX* contexto,
                                                  kj::Own<kj::AsyncIoStream> fluxo,
                                                  const char* nomeServidor);
    // The handshake as the server; the client's certificate is required and checked by the
    // context. Fails when the handshake does, or when the client presents no valid certificate.
    static kj::Promise<kj::Own<FluxoTls>> Servidor(SSL_CTX* contexto,
                                                   kj::Own<kj::AsyncIoStream> fluxo);
    ~FluxoTls() noexcept(false);

    kj::Promise<size_t> tryRead(void* buffer, size_t minBytes, size_t maxBytes) override;
    kj::Promise<void> write(const void* buffer, size_t size) override;
    kj::Promise<void> write(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> pieces) override;
    kj::Promise<void> whenWriteDisconnected() override;
    void shutdownWrite() override;
    void abortRead() override;
    kj::Maybe<int> getFd() const override;

  private:
    FluxoTls(SSL_CTX* contexto, kj::Own<kj::AsyncIoStream> fluxo);

    kj::Promise<void> Aperta();
    // Whether the peer presented a certificate that the context verified.
    bool ParVerificado() const;
    kj::Promise<size_t> Le(kj::byte* destino, size_t minimo, size_t maximo, size_t lidos);
    // Reads once from the stream into OpenSSL; true at the stream's end.
    kj::Promise<bool> Recebe();
    kj::Promise<void> Escreve(kj::ArrayPtr<const kj::ArrayPtr<const kj::byte>> partes, size_t parte,
                              size_t deslocamento);
    void Cifra(kj::ArrayPtr<const kj::byte> dados);
    // Sends what OpenSSL has written, after what was sent before; resolves once it went.
    kj::Promise<void> Envia();
    void taskFailed(kj::Exception&& exception) override;

    kj::Own<kj::AsyncIoStream> fluxo_;
    SSL* ssl_ = nullptr;
    // What comes from the peer, and what goes to it (both owned by ssl_).
    BIO* entrada_ = nullptr;
    BIO* saida_ = nullptr;
    std::vector<kj::byte> leitura_;
    kj::ForkedPromise<void> ultimaEnvio_;
    kj::TaskSet tarefas_;
    bool fimDoFluxo_ = false;
};

}  // namespace rivedu
