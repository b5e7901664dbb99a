// The complement texts of this machine's companies: IEntryComplements over their accounting
// folders (registered by server/reports/servicos_locais.h).
#pragma once

#include <memory>

#include "foundation/suite/fabrica_servicos.h"

std::unique_ptr<ServicoSuite> NovosComplementosLocais();
