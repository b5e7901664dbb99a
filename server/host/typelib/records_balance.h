// Monthly statement balance of an account and branch (also the record of the balances file).
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/currency.h"

#pragma pack(push, 2)

struct REG_SALDOS {
    CURRENCY vSaldoInicial;
    CURRENCY vSaldoFinal;
    uint16_t iConta;
    uint16_t iFilial;
    uint16_t iMesAno;
    char cFiller[24];
};

#pragma pack(pop)

static_assert(sizeof(REG_SALDOS) == 46);
static_assert(offsetof(REG_SALDOS, iConta) == 16);
static_assert(offsetof(REG_SALDOS, iMesAno) == 20);
