// The entry filter of the statement grid: a 48-byte record kept as a binary profile value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "server/host/typelib/records_statement.h"

#pragma pack(push, 2)
struct REG_FILTRO_EXTRATOS {
    uint16_t iDataInicial;  // 0: no lower bound
    uint16_t iDataFinal;    // 0: no upper bound
    uint8_t cReservado[4];
    CURRENCY vValorInicial;
    CURRENCY vValorFinal;  // 0: no upper bound
    char cDocumento[12];   // up to 8 digits, zero-terminated; empty: any document
    uint32_t lConciliacaoInicial;
    uint32_t lConciliacaoFinal;  // 0: no upper bound
    uint8_t cReservado2[4];
};
#pragma pack(pop)
static_assert(sizeof(REG_FILTRO_EXTRATOS) == 48);
static_assert(offsetof(REG_FILTRO_EXTRATOS, vValorInicial) == 8);
static_assert(offsetof(REG_FILTRO_EXTRATOS, cDocumento) == 24);
static_assert(offsetof(REG_FILTRO_EXTRATOS, lConciliacaoInicial) == 36);

// An all-zero record filters nothing.
bool FiltroVazio(const REG_FILTRO_EXTRATOS& f);
// The entry passes the filter (dates in calendar order).
bool PassaFiltro(const REG_FILTRO_EXTRATOS& f, const tagREGEXT_BANPS& e);
// The record from a stored value; an all-zero record when the value is missing or short.
REG_FILTRO_EXTRATOS FiltroDosBytes(const std::string& bytes);
std::string BytesDoFiltro(const REG_FILTRO_EXTRATOS& f);
