// History-permission server: the standard histories a user may not see.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

class IHistoryPermissions : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_PermissaoHistorico";

    virtual HRESULT Inicializa(const std::string& bsEmpresa) = 0;
    // Fills `codigos` (the caller passes 100 of them) with the user's restricted history codes,
    // followed by zeros; a user without restrictions gets all zeros. SUITE_E_NAOENCONTRADO for an
    // unknown user.
    virtual HRESULT RestrictedHistories(uint16_t iUsuario, std::span<int16_t> codigos) = 0;
};
