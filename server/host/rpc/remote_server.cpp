/*
 * Reads the remote server's name and port from the registry, under the module's AppID key. A
 * missing key or an empty name gives nullopt. A port that is unreadable, zero, or above 65535
 * (70000, say) falls back to kPortaPadraoTls.
 */
#include "server/host/rpc/remote_server.h"

#include "foundation/registry.h"
#include "server/host/tls/tls_settings.h"
#include "server/host/typelib/identifiers.h"

namespace rivedu {

std::optional<ServidorRemoto> ServidorRemotoRegistrado() {
    CRegistro reg;
    if (reg.Abre(HKEY_CLASSES_ROOT, "AppID\\" + TextoGuid(APPID_RIVEDU)) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    ServidorRemoto servidor;
    if (reg.LeTexto("RemoteServerName", servidor.maquina) != ERROR_SUCCESS ||
        servidor.maquina.empty()) {
        return std::nullopt;
    }
    uint32_t porta = 0;
    servidor.porta =
        reg.LeNumero("RemoteServerPort", porta) == ERROR_SUCCESS && porta > 0 && porta <= 65535
            ? static_cast<uint16_t>(porta)
            : kPortaPadraoTls;
    return servidor;
}

}  // namespace rivedu
