// The accounting module's monthly journal files in the company's accounting folder:
// "CNLC" + MMYY + ".DAT", 36-byte entry records after a zero record 0, and "CNLH" + MMYY + ".DAT",
// the raw complement texts the entries point into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"

#pragma pack(push, 2)
struct REG_LANCAMENTO_CNLC {
    int32_t lDocumento;
    uint32_t lComplemento;  // byte offset in the month's CNLH file; 0 = no complement
    uint8_t cReservado[8];
    CURRENCY vValor;  // positive
    uint16_t iContaDebito;
    uint16_t iContaCredito;
    uint8_t cReservado2[2];
    int16_t iHistorico;  // 0 or less = none
    int16_t iFilial;
    uint8_t cDia;
    uint8_t cExcluido;  // 1 = deleted
};
#pragma pack(pop)
static_assert(sizeof(REG_LANCAMENTO_CNLC) == 36);
static_assert(offsetof(REG_LANCAMENTO_CNLC, lComplemento) == 4);
static_assert(offsetof(REG_LANCAMENTO_CNLC, vValor) == 16);
static_assert(offsetof(REG_LANCAMENTO_CNLC, iContaDebito) == 24);
static_assert(offsetof(REG_LANCAMENTO_CNLC, iContaCredito) == 26);
static_assert(offsetof(REG_LANCAMENTO_CNLC, iHistorico) == 30);
static_assert(offsetof(REG_LANCAMENTO_CNLC, iFilial) == 32);
static_assert(offsetof(REG_LANCAMENTO_CNLC, cDia) == 34);
static_assert(offsetof(REG_LANCAMENTO_CNLC, cExcluido) == 35);

// "CNLC0310.DAT" for the month-year of March 2010; empty for month-year 0.
std::string NomeArquivoLancamentos(uint16_t iMesAno);
// "CNLH0310.DAT".
std::string NomeArquivoComplementos(uint16_t iMesAno);
