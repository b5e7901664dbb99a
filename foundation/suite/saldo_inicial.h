// Opening-balance server: the opening accounting balance of each account in each branch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// One opening balance (40 bytes): vDebito - vCredito is the balance of iConta in iFilial.
struct REG_SALDO_INICIAL {
    CURRENCY vDebito;
    CURRENCY vCredito;
    uint16_t iData;  // the day the balance stands at the start of
    uint8_t cReservado[14];
    uint16_t iConta;
    uint16_t iFilial;
    uint8_t cResto[4];
};
#pragma pack(pop)
static_assert(sizeof(REG_SALDO_INICIAL) == 40);
static_assert(offsetof(REG_SALDO_INICIAL, vCredito) == 8);
static_assert(offsetof(REG_SALDO_INICIAL, iConta) == 32);
static_assert(offsetof(REG_SALDO_INICIAL, iFilial) == 34);

class IOpeningBalances : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_SaldoInicial";

    // 1st method.
    virtual HRESULT Inicializa(const std::string& bsEmpresa) = 0;
    // 24th and 25th methods: open and close the walk.
    virtual HRESULT Open() = 0;
    virtual HRESULT Close() = 0;
    // 26th method: balance k (from 1) of the open walk; SUITE_E_NAOENCONTRADO past the last.
    virtual HRESULT Read(int32_t k, REG_SALDO_INICIAL& reg) = 0;
};
