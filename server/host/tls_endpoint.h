// The server's TCP endpoint for desktops, open when the machine hive gives a port (see
// server/host/tls/tls_settings.h). It is the machine's: the service opens it, or a plain server
// where no service is registered (a user's own server beside the service never does). Only TLS
// 1.3 with a desktop certificate of the office's CA is served on it; plain TCP never.
#pragma once

#include <kj/compat/tls.h>

#include <memory>
#include <string>

struct EndpointTls {
    int escuta = -1;
    uint16_t porta = 0;
    std::shared_ptr<kj::TlsContext> contexto;
};

// True when the endpoint is open, or not wanted (escuta stays -1); false, with a message in
// Portuguese, when a port is given but the certificates or the port cannot be used.
bool AbreEndpointTls(bool servico, EndpointTls* endpoint, std::string* erro);
