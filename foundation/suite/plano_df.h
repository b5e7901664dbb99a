// ITQDF_Plano: the chart of accounts as the connection wrapper CConexaoPlano gives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/suite/plano.h"

class ITQDF_Plano : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQDF_Plano";

    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // SUITE_E_NAOENCONTRADO (record zeroed) when the account does not exist.
    virtual HRESULT Le(uint32_t lConta, REG_CONTA_PLANO& reg) = 0;
    // The account whose code (cCodigo) is `codigo` (Windows-1252); SUITE_E_NAOENCONTRADO when
    // none has it.
    virtual HRESULT Existe(const std::string& codigo, uint32_t* lConta, REG_CONTA_PLANO& reg) = 0;
    // The numbers of the accounts of a characteristic (0: any) whose type letter is one of
    // `bsTipos`, in classification order.
    virtual HRESULT ListAccounts(int32_t iCaracteristica, const std::string& bsTipos,
                                 std::vector<int32_t>& contas) = 0;
};
