// The company session of a client: the server's business objects it needs, created in the
// running server (started on demand) and initialised with the company, user and session.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/typelib.h"

struct IdentidadeSessao {
    std::string empresa;
    uint16_t usuario = 1;
    int32_t sessao = 1;
};

HRESULT AbreExtrato(const IdentidadeSessao& id, std::unique_ptr<ITQCL_Extrato>* extrato);
HRESULT AbreLeiautes(std::unique_ptr<ITQCL_ImportacaoCBN>* leiautes);

// "texto (0x80040000: detalhe)" for a failure: the module's message for a record-file code, the
// system's text for the others.
std::string DescreveErro(HRESULT hr);
