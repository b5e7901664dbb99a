// Serving one client connection on the calling thread, with an event loop of its own.
#pragma once

#include "server/host/rpc/servers.h"

namespace rivedu {

// Serves the connected socket `fd` (taking ownership) until the client goes away.
void AtendeConexao(int fd, const CatalogoImplementacoes& catalogo, ContadorObjetos& contador);

}  // namespace rivedu
