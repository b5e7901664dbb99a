#include "server/host/rpc/endpoint.h"

#include <unistd.h>

#include <cstdlib>

#include "foundation/registry.h"
#include "server/host/typelib/identifiers.h"

namespace rivedu {

bool RegistradoComoServico() {
    CRegistro reg;
    std::string valor;
    return reg.Abre(HKEY_CLASSES_ROOT, "AppID\\" + TextoGuid(APPID_RIVEDU)) == ERROR_SUCCESS &&
           reg.LeTexto("LocalService", valor) == ERROR_SUCCESS;
}

std::string CaminhoSocket() {
    if (const char* definido = std::getenv("VOZ_RIVEDU_SOCKET"); definido && *definido) {
        return definido;
    }
    if (RegistradoComoServico()) {
        return kSocketServico;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        return std::string(runtime) + "/vozerovire/rivedu.sock";
    }
    return "/tmp/vozerovire-" + std::to_string(::geteuid()) + "/rivedu.sock";
}

}  // namespace rivedu
