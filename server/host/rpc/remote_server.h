// Where a desktop's server is: as the platform names a remote server for an application, a
// `RemoteServerName` value (machine name or address) under the module's AppID key of the machine
// hive, with the TCP port beside it (`RemoteServerPort`, default kPortaPadraoTls). A machine
// without it uses a server of its own through the Unix socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rivedu {

struct ServidorRemoto {
    std::string maquina;
    uint16_t porta = 0;
};

std::optional<ServidorRemoto> ServidorRemotoRegistrado();

}  // namespace rivedu
