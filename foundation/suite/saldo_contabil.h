// Accounting-balance server: accounting balances of an account and the settings of the customer
// and supplier reconciliation reports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// The balance query (40 bytes): the account and three dates go in, two balances come out.
struct REG_SALDO_CONTABIL {
    uint16_t iConta;
    uint16_t iDataLimite;  // the first date the reconciliation looks back to
    uint16_t iDataInicial;
    uint16_t iDataFinal;
    CURRENCY vSaldoAnterior;  // balance at the end of the day before iDataInicial
    uint8_t cReservado[16];
    CURRENCY vSaldoFinal;  // balance at the end of iDataFinal
};

// Settings of the customer or supplier reconciliation report (100 bytes).
struct REG_CONFIGURACAO_CONCILIACAO {
    uint16_t iTipo;  // 12 customers, 13 suppliers
    uint16_t iDataInicial;
    uint16_t iDataFinal;
    uint16_t iGrupos[15];  // group accounts to report, ended by 0
    uint8_t cExigeDocumento;
    uint8_t cLiquidaPorSaldo;
    uint8_t cQuebraPagina;
    uint8_t cLinhaSeparadora;
    uint8_t cResto[60];
};
#pragma pack(pop)
static_assert(sizeof(REG_SALDO_CONTABIL) == 40);
static_assert(offsetof(REG_SALDO_CONTABIL, vSaldoAnterior) == 8);
static_assert(offsetof(REG_SALDO_CONTABIL, vSaldoFinal) == 32);
static_assert(sizeof(REG_CONFIGURACAO_CONCILIACAO) == 100);
static_assert(offsetof(REG_CONFIGURACAO_CONCILIACAO, iDataInicial) == 2);
static_assert(offsetof(REG_CONFIGURACAO_CONCILIACAO, iDataFinal) == 4);
static_assert(offsetof(REG_CONFIGURACAO_CONCILIACAO, iGrupos) == 6);
static_assert(offsetof(REG_CONFIGURACAO_CONCILIACAO, cExigeDocumento) == 36);
static_assert(offsetof(REG_CONFIGURACAO_CONCILIACAO, cLinhaSeparadora) == 39);

inline constexpr int32_t kConfiguracaoClientes = 12;
inline constexpr int32_t kConfiguracaoFornecedores = 13;

// The 102-byte buffer of ReadReportSettings: the settings record in its first 100 bytes.
using BUFFER_CONFIGURACAO = std::array<uint8_t, 102>;

class IAccountingBalances : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_SaldoContabil";

    // 1st method: the settings of kind 12 or 13 (all zeros when never set); E_INVALIDARG for
    // another kind.
    virtual HRESULT ReadReportSettings(int32_t iTipo, BUFFER_CONFIGURACAO& buffer) = 0;
    // 2nd method.
    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao, int32_t lReservado) = 0;
    // 11th method: a balance is the account's opening balances dated on or before the day plus
    // the journal entries dated on or before it (debits add, credits subtract), all branches.
    virtual HRESULT ReadBalance(REG_SALDO_CONTABIL& reg) = 0;
};
