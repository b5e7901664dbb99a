// Treasury-items server: the items (accounts, documents, amounts) behind a treasury entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// One item (572 bytes).
struct REG_ITEM_TESOURARIA {
    int32_t lChave;  // with the month-year of iData, names the item
    uint8_t cReservado[8];
    CURRENCY vValor;
    uint8_t cReservado2[238];
    int32_t lConta;  // account in the chart of accounts
    uint8_t cReservado3[66];
    uint16_t iData;
    uint8_t cReservado4[14];
    uint16_t iHistorico;
    uint8_t cReservado5[12];
    uint16_t iTipoDocumento;
    uint8_t cReservado6[12];
    char cDocumento[24];  // Windows-1252, zero-terminated
    uint8_t cResto[176];
};
#pragma pack(pop)
static_assert(sizeof(REG_ITEM_TESOURARIA) == 572);
static_assert(offsetof(REG_ITEM_TESOURARIA, vValor) == 12);
static_assert(offsetof(REG_ITEM_TESOURARIA, lConta) == 258);
static_assert(offsetof(REG_ITEM_TESOURARIA, iData) == 328);
static_assert(offsetof(REG_ITEM_TESOURARIA, iHistorico) == 344);
static_assert(offsetof(REG_ITEM_TESOURARIA, iTipoDocumento) == 358);
static_assert(offsetof(REG_ITEM_TESOURARIA, cDocumento) == 372);

class ITreasuryItems : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_ItensTesouraria";

    // 3rd method.
    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // 5th method: one item and its complement text (UTF-8); SUITE_E_NAOENCONTRADO when none.
    virtual HRESULT ReadItem(int32_t lChave, uint16_t iMesAno, REG_ITEM_TESOURARIA* item,
                             std::string* bsComplemento) = 0;
    // 29th method: the number of items behind the entry (month-year of its posting date, its
    // position); they are kept for ReadItems.
    virtual HRESULT CountItems(uint16_t iMesAno, int32_t lPosicaoReg, uint16_t* n) = 0;
    // 30th method: copies the first `n` items counted last, in their order.
    virtual HRESULT ReadItems(uint16_t n, REG_ITEM_TESOURARIA* itens) = 0;
};
