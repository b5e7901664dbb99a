/*
 * Registers the module's two local services under their class keys in the default service factory.
 */
#include "server/reports/servicos_locais.h"

#include "foundation/suite/complementos_lancamentos.h"
#include "server/host/typelib/modelos_instalacao.h"
#include "server/reconciliation/complementos_locais.h"

void RegistraServicosLocaisDoModulo() {
    FabricaServicos& f = FabricaServicosPadrao();
    f.Registra(IEntryComplements::kClasse, NovosComplementosLocais);
    f.Registra(IReportModels::kClasse, NovosModelosLocais);
}
