// Bank-account balance server: each bank account's opening treasury balance.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/currency.h"
#include "foundation/suite/plano.h"

#pragma pack(push, 2)
// A bank account's treasury record (240 bytes).
struct REG_CONTA_BANCO {
    CURRENCY vSaldoInicial;  // opening treasury balance
    uint8_t cReservado[224];
    uint16_t iDataSaldoInicial;  // date number of that balance
    uint8_t cResto[6];
};
#pragma pack(pop)
static_assert(sizeof(REG_CONTA_BANCO) == 240);
static_assert(offsetof(REG_CONTA_BANCO, vSaldoInicial) == 0);
static_assert(offsetof(REG_CONTA_BANCO, iDataSaldoInicial) == 232);

class IBankAccountBalances : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_SaldoBanco";

    // 1st method.
    virtual HRESULT Inicializa(REG_INICIALIZA_PLANO reg) = 0;
    // 5th method; SUITE_E_NAOENCONTRADO when the account is not a bank account.
    virtual HRESULT ReadAccount(uint32_t lConta, REG_CONTA_BANCO& reg) = 0;
};
