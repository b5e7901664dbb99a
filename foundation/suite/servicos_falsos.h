// For tests: small stand-ins of the suite's services, made current for the lifetime of the object.
// The user server shows the branches given to it (none by default).
#pragma once

#include <initializer_list>
#include <memory>

#include "foundation/suite/fabrica_servicos.h"
#include "foundation/suite/usuario.h"

class ServicosFalsos {
public:
    explicit ServicosFalsos(std::initializer_list<uint16_t> filiaisVisiveis = {});

    // The user's branch table the fake user server answers.
    TABELA_FILIAIS& Filiais() { return *filiais_; }
    FabricaServicos& Fabrica() { return fabrica_; }

private:
    std::shared_ptr<TABELA_FILIAIS> filiais_;
    FabricaServicosTemporaria fabrica_;
};
