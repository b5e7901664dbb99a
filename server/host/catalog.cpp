#include "server/host/catalog.h"

#include "server/statements/tqcl_extrato.h"

rivedu::CatalogoImplementacoes CatalogoRivedu() {
    rivedu::CatalogoImplementacoes catalogo;
    catalogo.extrato = [] { return std::make_unique<TQCL_Extrato>(); };
    return catalogo;
}
