/*
 * Opens the server's TLS listener when the hive gives a port. It reads the settings, builds a
 * server-side context from the certificates, and then binds the TCP socket. Only when both succeed
 * is the endpoint filled. Any failure returns false with a message and leaves the endpoint
 * untouched.
 */
#include "server/host/tls_endpoint.h"

#include <cerrno>
#include <cstring>

#include "server/host/rpc/endpoint.h"
#include "server/host/rpc/tcp_socket.h"
#include "server/host/tls/tls_context.h"

bool AbreEndpointTls(bool servico, EndpointTls* endpoint, std::string* erro) {
    const rivedu::ConfiguracaoTls configuracao = rivedu::LeConfiguracaoTls();
    // Port 0, or a non-service process on a machine where the service is registered: nothing is
    // opened, and that counts as success.
    if (configuracao.porta == 0 || (!servico && rivedu::RegistradoComoServico())) {
        return true;
    }
    auto contexto = rivedu::CriaContextoTls(configuracao, rivedu::LadoTls::Servidor, erro);
    if (!contexto) {
        return false;
    }
    // A negative result means the bind or listen failed; errno still holds the reason when the
    // message is formatted.
    const int escuta = rivedu::EscutaTcp(configuracao.endereco, configuracao.porta);
    if (escuta < 0) {
        *erro = "não foi possível escutar em " + configuracao.endereco + " porta " +
                std::to_string(configuracao.porta) + ": " + std::strerror(errno);
        return false;
    }
    endpoint->escuta = escuta;
    endpoint->porta = configuracao.porta;
    endpoint->contexto = std::move(contexto);
    return true;
}
