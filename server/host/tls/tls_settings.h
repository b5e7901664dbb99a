// The remote endpoint's settings in the machine hive, under SOFTWARE\VO Zerovire\Rede:
//   CertificadoAC  the office CA's certificate (PEM), trusted on both ends
//   Certificado    this machine's certificate (PEM): the server's, or the desktop's
//   Chave          its private key (PEM, readable by its owner only)
//   Porta          (server) the TCP port rivedu listens on; missing or 0: no TCP at all
//   Endereco       (server) the address it listens on; default every IPv4 address
#pragma once

#include <cstdint>
#include <string>

namespace rivedu {

inline constexpr const char* kChaveRede = "Rede";
// The port a desktop connects to when its AppID names a server without a port.
inline constexpr uint16_t kPortaPadraoTls = 6310;

struct ConfiguracaoTls {
    std::string certificadoAc;
    std::string certificado;
    std::string chave;
    uint16_t porta = 0;
    std::string endereco = "0.0.0.0";
};

ConfiguracaoTls LeConfiguracaoTls();

}  // namespace rivedu
