// Accounting-entries server: the accounting module's journal entries, named by the month-year of
// their date and their position in that month's journal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// One journal entry (48 bytes). A deleted entry reads with both accounts 0.
struct REG_LANCAMENTO_CONTABIL {
    int32_t lDocumento;
    uint32_t lComplemento;  // offset of the complement in the month's complement file
    CURRENCY vValor;
    uint8_t cReservado[16];
    uint16_t iContaDebito;
    uint16_t iContaCredito;
    int16_t iHistorico;
    int16_t iFilial;
    uint8_t cReservado2[2];
    uint16_t iData;
    uint8_t cResto[4];
};
#pragma pack(pop)
static_assert(sizeof(REG_LANCAMENTO_CONTABIL) == 48);
static_assert(offsetof(REG_LANCAMENTO_CONTABIL, iContaDebito) == 32);
static_assert(offsetof(REG_LANCAMENTO_CONTABIL, iContaCredito) == 34);
static_assert(offsetof(REG_LANCAMENTO_CONTABIL, iData) == 42);

class IAccountingEntries : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_LancamentoContabil";

    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // Where the entry stands now; entries never move here, so a known entry keeps its position.
    // SUITE_E_NAOENCONTRADO when there is no such entry.
    virtual HRESULT CurrentPosition(uint16_t iMesAno, int32_t lPosicao, int32_t* lPosicaoAtual) = 0;
    // SUITE_E_NAOENCONTRADO (record zeroed) when there is no such entry.
    virtual HRESULT ReadEntry(int32_t lPosicao, uint16_t iMesAno, REG_LANCAMENTO_CONTABIL& reg) = 0;
    virtual HRESULT Finaliza() = 0;
};
