// Running the server: listen on the endpoint, serve each connection on a thread of its own, and
// live while any business object does (a plain server) or until SIGTERM (a service). On SIGTERM it
// stops accepting, lets the calls that are running finish (within a bound) and ends.
#pragma once

#include "server/host/rpc/servers.h"

struct OpcoesServidor {
    bool servico = false;
    // A plain server that no client uses within this time ends.
    int esperaInicialSegundos = 60;
    // A connection that holds no business object and makes no call for this long is closed.
    int conexaoOciosaSegundos = 30;
    // Connections held at once: for one user, and in all.
    int conexoesPorUsuario = 128;
    int conexoesTotal = 512;
    // On a stop, how long the calls that are running may take to finish.
    int paradaSegundos = 30;
};

// Returns the process exit code. A second server for the same endpoint ends with 0 while the first
// one serves; started while the first one is closing, it waits for it and takes over.
int ExecutaServidor(const rivedu::CatalogoImplementacoes& catalogo, const OpcoesServidor& opcoes);
