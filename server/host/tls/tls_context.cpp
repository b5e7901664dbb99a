/*
 * Builds the TLS context for either end from the three PEM files the settings name, then tightens
 * the OpenSSL context inside it. The files are read first, in the order CA, certificate, key. The
 * first one that cannot be read returns null, with a message naming that path and the registry
 * key. kj then parses them, and OpenSSL is limited to TLS 1.3 and the listed suites. On the server
 * side a client certificate is made mandatory, and a key that does not match its certificate also
 * gives null.
 */
#include "server/host/tls/tls_context.h"

#include <openssl/ssl.h>

#include <fstream>
#include <sstream>
#include <type_traits>

namespace rivedu {

namespace {

// Reads the whole file as bytes. A missing file leaves the stream failed and the text empty, and
// an empty file also counts as unreadable, so callers get the same false for both cases.
bool LeArquivo(const std::string& caminho, std::string* conteudo) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::ostringstream texto;
    texto << arquivo.rdbuf();
    *conteudo = texto.str();
    return arquivo.good() && !conteudo->empty();
}

// TLS 1.3's suites, AES-128-GCM first: as safe as the others, and the quickest on processors
// with AES instructions (a fifth quicker than AES-256-GCM here, on 16 KiB records).
constexpr const char* kCifras =
    "TLS_AES_128_GCM_SHA256:TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256";

}  // namespace

// kj's context offers no TLS 1.3 floor and only asks a client for its certificate: both are set
// on the OpenSSL context it holds as its first member.
static_assert(std::is_standard_layout_v<kj::TlsContext>);
// Reads the object's first bytes as the SSL_CTX pointer, so this holds only while that pointer
// stays kj's first member.
SSL_CTX* ContextoOpenSsl(kj::TlsContext& contexto) {
    return *reinterpret_cast<SSL_CTX**>(&contexto);
}

std::shared_ptr<kj::TlsContext> CriaContextoTls(const ConfiguracaoTls& configuracao, LadoTls lado,
                                                std::string* erro) {
    std::string ac;
    std::string certificado;
    std::string chave;
    // Common failure path: fills erro only when it is not null, and returns a null context in
    // every case.
    const auto falta = [&](const char* oque, const std::string& caminho) {
        if (erro) {
            *erro = std::string("não foi possível ler ") + oque + " em \"" + caminho +
                    "\" (registro SOFTWARE\\VO Zerovire\\" + kChaveRede + ")";
        }
        return nullptr;
    };
    if (!LeArquivo(configuracao.certificadoAc, &ac)) {
        return falta("o certificado da autoridade certificadora", configuracao.certificadoAc);
    }
    if (!LeArquivo(configuracao.certificado, &certificado)) {
        return falta("o certificado desta máquina", configuracao.certificado);
    }
    if (!LeArquivo(configuracao.chave, &chave)) {
        return falta("a chave desta máquina", configuracao.chave);
    }
    try {
        // kj parses the PEM texts here and throws on malformed input; the catch below turns that
        // into null with kj's description.
        const kj::TlsCertificate confiavel(ac);
        const kj::TlsKeypair par{kj::TlsPrivateKey(chave), kj::TlsCertificate(certificado)};
        kj::TlsContext::Options opcoes;
        opcoes.useSystemTrustStore = false;
        // At kj level only the server asks for the peer's certificate; the SSL_CTX_set_verify call
        // below is what makes a missing one fatal.
        opcoes.verifyClients = lado == LadoTls::Servidor;
        // Points at the local confiavel, which lives until the context has been constructed from
        // these options.
        opcoes.trustedCertificates = kj::arrayPtr(&confiavel, 1);
        opcoes.defaultKeypair = par;
        auto contexto = std::make_shared<kj::TlsContext>(kj::mv(opcoes));
        SSL_CTX* openssl = ContextoOpenSsl(*contexto);
        // Set after kj has built the context, so these override kj's defaults for every session
        // made from it.
        SSL_CTX_set_min_proto_version(openssl, TLS1_3_VERSION);
        SSL_CTX_set_ciphersuites(openssl, kCifras);
        if (lado == LadoTls::Servidor) {
            // FAIL_IF_NO_PEER_CERT makes a client that sends no certificate fail the handshake
            // instead of being let in unverified.
            SSL_CTX_set_verify(openssl, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
        }
        // Fails when the private key does not belong to the certificate, which kj's parsing alone
        // does not reject.
        if (SSL_CTX_check_private_key(openssl) != 1) {
            if (erro) {
                *erro = "a chave \"" + configuracao.chave + "\" não é a do certificado \"" +
                        configuracao.certificado + "\"";
            }
            return nullptr;
        }
        return contexto;
    } catch (const kj::Exception& e) {
        if (erro) {
            *erro = "certificado ou chave inválidos: " + std::string(e.getDescription().cStr());
        }
        return nullptr;
    }
}

}  // namespace rivedu
