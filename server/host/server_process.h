// Running the server: listen on the endpoint, serve each connection on a thread of its own, and
// live while any business object does (a plain server) or until SIGTERM (a service).
#pragma once

#include "server/host/rpc/servers.h"

struct OpcoesServidor {
    bool servico = false;
    // A plain server that no client uses within this time ends.
    int esperaInicialSegundos = 60;
};

// Returns the process exit code. A second server for the same endpoint ends at once with 0.
int ExecutaServidor(const rivedu::CatalogoImplementacoes& catalogo, const OpcoesServidor& opcoes);
