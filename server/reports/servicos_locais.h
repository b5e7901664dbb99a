// The module's services of this machine that the suite's factory hands out beside the suite's
// own: the journal complements of its companies (IEntryComplements) and the report models of its
// installation (IReportModels). The programs that use them register them, the server and the
// desktop client; on a desktop the office server's then take their place
// (rivedu::RegistraServicosSuiteRemotos).
#pragma once

#include <memory>

#include "foundation/suite/fabrica_servicos.h"

// Registers them in the default service factory.
void RegistraServicosLocaisDoModulo();

std::unique_ptr<ServicoSuite> NovosModelosLocais();
