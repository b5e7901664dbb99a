/*
 * Builds the in-process catalog: each business class gets a factory lambda that makes a new object
 * on every call, handed over as a unique_ptr that the caller owns.
 */
#include "server/host/catalog.h"

#include "server/reports/tqcl_conciliacao.h"
#include "server/settings/tqcl_importacao.h"
#include "server/settings/tqcl_mestre.h"
#include "server/settings/tqcl_propriedades.h"
#include "server/statements/tqcl_extrato.h"

rivedu::CatalogoImplementacoes CatalogoRivedu() {
    rivedu::CatalogoImplementacoes catalogo;
    catalogo.conciliacao = [] { return std::make_unique<TQCL_Conciliacao>(); };
    catalogo.propriedades = [] { return std::make_unique<TQCL_PropriedadesCBN>(); };
    catalogo.extrato = [] { return std::make_unique<TQCL_Extrato>(); };
    catalogo.importacao = [] { return std::make_unique<TQCL_ImportacaoCBN>(); };
    catalogo.mestre = [] { return std::make_unique<TQCL_Mestre>(); };
    return catalogo;
}
