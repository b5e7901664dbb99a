// The office's own certificates: a CA, the server's certificate and one certificate per desktop,
// made with OpenSSL (P-256 keys, SHA-256 signatures) and written as PEM files. A private key file
// is created readable by its owner only (0600); certificates are public (0644).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rivedu {

// The name every server certificate carries (besides the names and addresses it is given), and
// the name a desktop checks the server's certificate against: only the office's CA issues it, and
// only to a server.
inline constexpr const char* kNomeTlsServidor = "rivedu";

enum class PapelCertificado { Ac, Servidor, Desktop };

struct PedidoCertificado {
    PapelCertificado papel = PapelCertificado::Desktop;
    // The certificate's common name: the office (CA), the server machine or the desktop machine.
    std::string nome;
    // A server's other names and IP addresses (each one either).
    std::vector<std::string> nomesAlternativos;
    // Validity, in seconds from now (negative in the past).
    int64_t inicioSegundos = -300;
    int64_t fimSegundos = int64_t{3650} * 24 * 3600;
};

// The files of an issued certificate (or of the CA that issues it).
struct ArquivosCertificado {
    std::string certificado;
    std::string chave;
};

// Makes a new key and a certificate for it, issued by `ac` (ignored for a CA, which signs its
// own). False, with a message in Portuguese in `erro`, when a file cannot be read or written.
bool EmiteCertificado(const PedidoCertificado& pedido, const ArquivosCertificado& ac,
                      const ArquivosCertificado& destino, std::string* erro);

}  // namespace rivedu
