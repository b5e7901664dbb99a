// Accounting object: the company's parameters (working period, reconciliation start, corporate
// name) and the user's permission in accounting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// The company record (128 bytes).
struct REG_EMPRESA {
    uint16_t iDataInicioPeriodo;
    uint16_t iDataFimPeriodo;
    uint8_t cReservado[6];
    uint16_t iDataInicioConciliacao;  // the first date the reconciliation looks back to
    char cRazaoSocial[60];            // Windows-1252, zero-terminated
    uint8_t cAnoQuatroDigitos;        // not 0: dates are shown with four-digit years
    uint8_t cResto[55];
};
#pragma pack(pop)
static_assert(sizeof(REG_EMPRESA) == 128);
static_assert(offsetof(REG_EMPRESA, iDataInicioConciliacao) == 10);
static_assert(offsetof(REG_EMPRESA, cRazaoSocial) == 12);

class ICompanyParameters : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_Contabil";

    // 9th and 10th methods: the first and last date of the company's working period.
    virtual HRESULT PeriodStart(uint16_t* iData) = 0;
    virtual HRESULT PeriodEnd(uint16_t* iData) = 0;
    // 19th method; user and session may be 0 (no user: no permission).
    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // 20th method: reads the company's parameters again.
    virtual HRESULT Refresh() = 0;
    // 25th method.
    virtual HRESULT ReadCompany(REG_EMPRESA& reg) = 0;
    // 31st method: not 0 when dates are shown with four-digit years.
    virtual HRESULT FourDigitYear(int32_t* bAnoQuatroDigitos) = 0;
    // 55th method: not 0 when the user holds the accounting permission.
    virtual HRESULT Permission(int32_t* bPermissao) = 0;
};
