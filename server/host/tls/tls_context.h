// The TLS contexts of the remote endpoint. Both ends speak TLS 1.3 only, trust the office's CA
// alone (never the system's store) and present their own certificate: the server its server
// certificate; each desktop its desktop certificate. The server refuses, during the handshake, a
// client without a certificate, with one of another CA, expired, not yet valid or not made for a
// client; a desktop refuses a server whose certificate is not the office's server certificate.
#pragma once

#include <kj/compat/tls.h>
#include <openssl/types.h>

#include <memory>
#include <string>

#include "server/host/tls/tls_settings.h"

namespace rivedu {

enum class LadoTls { Servidor, Cliente };

// Reads the CA, the certificate and the key the configuration names; null, with a message in
// Portuguese in `erro`, when one is missing or unreadable.
std::shared_ptr<kj::TlsContext> CriaContextoTls(const ConfiguracaoTls& configuracao, LadoTls lado,
                                                std::string* erro);

// The OpenSSL context a context holds, for the sessions of the connections made with it.
SSL_CTX* ContextoOpenSsl(kj::TlsContext& contexto);

}  // namespace rivedu
