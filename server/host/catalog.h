// The implementation object of each business class, in process.
#pragma once

#include "server/host/rpc/servers.h"

rivedu::CatalogoImplementacoes CatalogoRivedu();
