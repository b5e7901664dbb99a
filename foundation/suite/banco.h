// Bank-account data: the bank, agency, account number and branches of each bank account, keyed
// by its account number in the chart of accounts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/suite/fabrica_servicos.h"

// What LeEx fills, as bits of its `campos` argument; 15 fills everything.
inline constexpr uint32_t kBancoCodigo = 1;
inline constexpr uint32_t kBancoAgencia = 2;
inline constexpr uint32_t kBancoNumeroConta = 4;
inline constexpr uint32_t kBancoFiliais = 8;

struct _REG_BANCO_ps {
    std::string cCodigoBanco;  // e.g. "001"
    std::string cAgencia;      // empty when the account has no agency
    std::string cNumeroConta;
    uint16_t iQtdFiliais = 0;
    std::vector<uint16_t> filiais;  // iQtdFiliais branch numbers
};

class IBankAccounts : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_Banco";

    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao, char cModo) = 0;
    // Fills the fields selected by `campos`; SUITE_E_NAOENCONTRADO when the account is not a
    // bank account.
    virtual HRESULT Le(uint32_t lConta, uint32_t campos, _REG_BANCO_ps& reg) = 0;
};
