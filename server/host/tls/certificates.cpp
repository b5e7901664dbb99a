/*
 * Issues X.509 certificates with OpenSSL: a self-signed CA, or a server or desktop certificate
 * signed by a CA read from PEM files. EmiteCertificado reads the CA, makes a fresh P-256 key,
 * fills serial, validity and subject, adds the role's extensions and signs with SHA-256. It then
 * writes the key and the certificate as PEM. OpenSSL objects and FILE handles sit in unique_ptr
 * with custom deleters, so each early return frees them. Errors come back as false, with a message
 * in erro when it is not null.
 */
#include "server/host/tls/certificates.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstdio>
#include <memory>

namespace rivedu {

namespace {

struct LiberaChave {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct LiberaX509 {
    void operator()(X509* p) const { X509_free(p); }
};
struct FechaArquivo {
    void operator()(FILE* p) const { std::fclose(p); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberaChave>;
using Certificado = std::unique_ptr<X509, LiberaX509>;
using Arquivo = std::unique_ptr<FILE, FechaArquivo>;

Arquivo AbreLeitura(const std::string& caminho) {
    // "e" is the glibc mode flag for close-on-exec.
    return Arquivo(std::fopen(caminho.c_str(), "re"));
}

// Replaces the file with one readable by everybody or, for a key, by its owner only.
Arquivo AbreEscrita(const std::string& caminho, bool privado) {
    // Unlinking first lets O_EXCL create a new file; O_NOFOLLOW refuses a symbolic link put in its
    // place. fchmod then sets the exact mode whatever the umask.
    const mode_t modo = privado ? 0600 : 0644;
    ::unlink(caminho.c_str());
    const int fd =
        ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, modo);
    if (fd < 0) {
        return nullptr;
    }
    ::fchmod(fd, modo);
    FILE* arquivo = ::fdopen(fd, "w");
    // When fdopen fails, the descriptor is closed here, since no FILE owns it.
    if (!arquivo) {
        ::close(fd);
    }
    return Arquivo(arquivo);
}

// Adds one extension written in OpenSSL's configuration syntax; the temporary extension is freed
// whether or not adding it worked.
bool Extensao(X509* certificado, X509V3_CTX* contexto, int nid, const std::string& valor) {
    X509_EXTENSION* extensao = X509V3_EXT_conf_nid(nullptr, contexto, nid, valor.c_str());
    if (!extensao) {
        return false;
    }
    const bool ok = X509_add_ext(certificado, extensao, -1) == 1;
    X509_EXTENSION_free(extensao);
    return ok;
}

bool EhEnderecoIp(const std::string& texto) {
    // Sixteen bytes hold an IPv6 address, the larger of the two.
    unsigned char bytes[16];
    return ::inet_pton(AF_INET, texto.c_str(), bytes) == 1 ||
           ::inet_pton(AF_INET6, texto.c_str(), bytes) == 1;
}

std::string NomesAlternativos(const PedidoCertificado& pedido) {
    std::string nomes = std::string("DNS:") + kNomeTlsServidor;
    for (const std::string& nome : pedido.nomesAlternativos) {
        nomes += (EhEnderecoIp(nome) ? ",IP:" : ",DNS:") + nome;
    }
    return nomes;
}

// The context joins subject and issuer, so "keyid" copies the issuer's subject key identifier.
// That is why the issuer name is set before this call. The && chains stop at the first extension
// that fails.
bool Extensoes(const PedidoCertificado& pedido, X509* certificado, X509* emissor) {
    X509V3_CTX contexto;
    X509V3_set_ctx(&contexto, emissor, certificado, nullptr, nullptr, 0);
    switch (pedido.papel) {
        case PapelCertificado::Ac:
            // pathlen:0 lets this CA sign end certificates only, not further CAs.
            return Extensao(certificado, &contexto, NID_basic_constraints,
                            "critical,CA:TRUE,pathlen:0") &&
                   Extensao(certificado, &contexto, NID_key_usage,
                            "critical,keyCertSign,cRLSign") &&
                   Extensao(certificado, &contexto, NID_subject_key_identifier, "hash");
        case PapelCertificado::Servidor:
            return Extensao(certificado, &contexto, NID_basic_constraints, "critical,CA:FALSE") &&
                   Extensao(certificado, &contexto, NID_key_usage, "critical,digitalSignature") &&
                   Extensao(certificado, &contexto, NID_ext_key_usage, "serverAuth") &&
                   Extensao(certificado, &contexto, NID_subject_alt_name,
                            NomesAlternativos(pedido)) &&
                   Extensao(certificado, &contexto, NID_authority_key_identifier, "keyid");
        case PapelCertificado::Desktop:
            return Extensao(certificado, &contexto, NID_basic_constraints, "critical,CA:FALSE") &&
                   Extensao(certificado, &contexto, NID_key_usage, "critical,digitalSignature") &&
                   Extensao(certificado, &contexto, NID_ext_key_usage, "clientAuth") &&
                   Extensao(certificado, &contexto, NID_authority_key_identifier, "keyid");
    }
    // Reached only for a value outside the enum's three roles.
    return false;
}

// Always false, so callers can write "return Falha(...)".
bool Falha(std::string* erro, const std::string& texto) {
    if (erro) {
        *erro = texto;
    }
    return false;
}

}  // namespace

bool EmiteCertificado(const PedidoCertificado& pedido, const ArquivosCertificado& ac,
                      const ArquivosCertificado& destino, std::string* erro) {
    if (pedido.nome.empty()) {
        return Falha(erro, "o certificado precisa de um nome");
    }
    Chave chaveAc;
    Certificado certificadoAc;
    // A CA signs itself, so its ac files are never opened.
    if (pedido.papel != PapelCertificado::Ac) {
        Arquivo chave = AbreLeitura(ac.chave);
        Arquivo certificado = AbreLeitura(ac.certificado);
        if (chave) {
            chaveAc.reset(PEM_read_PrivateKey(chave.get(), nullptr, nullptr, nullptr));
        }
        if (certificado) {
            certificadoAc.reset(PEM_read_X509(certificado.get(), nullptr, nullptr, nullptr));
        }
        if (!chaveAc || !certificadoAc) {
            return Falha(erro, "não foi possível ler a autoridade certificadora em " +
                                   ac.certificado + " e " + ac.chave);
        }
    }
    Chave chave(EVP_EC_gen("P-256"));
    Certificado certificado(X509_new());
    if (!chave || !certificado) {
        return Falha(erro, "não foi possível gerar a chave");
    }
    uint64_t serie = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serie), sizeof serie);
    X509_set_version(certificado.get(), 2);
    // Version 2 is X.509 v3. Shifting drops one random bit, so the serial fits in 63 bits.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificado.get()), serie >> 1);
    // Both bounds are offsets in seconds from now; the default -300 start allows for clocks a
    // little behind.
    X509_gmtime_adj(X509_getm_notBefore(certificado.get()), pedido.inicioSegundos);
    X509_gmtime_adj(X509_getm_notAfter(certificado.get()), pedido.fimSegundos);
    X509_set_pubkey(certificado.get(), chave.get());
    X509_NAME* nome = X509_get_subject_name(certificado.get());
    X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Vozerovire"), -1, -1, 0);
    if (X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(pedido.nome.c_str()), -1,
                                   -1, 0) != 1) {
        return Falha(erro, "nome impróprio para um certificado: " + pedido.nome);
    }
    // Without a CA read, the certificate is its own issuer and is signed with its own new key.
    X509* emissor = certificadoAc ? certificadoAc.get() : certificado.get();
    EVP_PKEY* assinante = chaveAc ? chaveAc.get() : chave.get();
    X509_set_issuer_name(certificado.get(), X509_get_subject_name(emissor));
    if (!Extensoes(pedido, certificado.get(), emissor)) {
        return Falha(erro, "nome ou endereço impróprio para um certificado");
    }
    // Signing comes after every field and extension, since the signature covers them.
    if (X509_sign(certificado.get(), assinante, EVP_sha256()) <= 0) {
        return Falha(erro, "não foi possível assinar o certificado");
    }
    // The key is written before the certificate, with mode 0600; the certificate gets 0644.
    Arquivo saidaChave = AbreEscrita(destino.chave, true);
    if (!saidaChave ||
        PEM_write_PrivateKey(saidaChave.get(), chave.get(), nullptr, nullptr, 0, nullptr,
                             nullptr) != 1 ||
        std::fflush(saidaChave.get()) != 0) {
        return Falha(erro, "não foi possível gravar " + destino.chave);
    }
    Arquivo saidaCertificado = AbreEscrita(destino.certificado, false);
    if (!saidaCertificado || PEM_write_X509(saidaCertificado.get(), certificado.get()) != 1 ||
        std::fflush(saidaCertificado.get()) != 0) {
        return Falha(erro, "não foi possível gravar " + destino.certificado);
    }
    return true;
}

}  // namespace rivedu
