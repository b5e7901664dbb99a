// Statement and accounting entries prepared for the accounting reconciliation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/currency.h"

#pragma pack(push, 2)

// With 2-byte packing, Natureza at 20 and the two byte arrays (21..80) leave Documento at 82 after
// one pad byte. Posicao then sits at 94 and the size is 98.
struct _SORT_EXTRATO {
    uint16_t Data;
    uint16_t iConta;
    CURRENCY Valor;
    CURRENCY vSaldoAtual;
    char Natureza;
    uint8_t cCodigoMvtoBco[10];
    uint8_t cHistBco[50];
    int32_t Documento;
    int32_t Conciliado;
    int32_t PeriodoAnterior;
    uint32_t Posicao;
};

// Natureza at 14 takes one pad byte before Documento at 16. After the three flags, CodHis lands at
// 28 and Posicao at 38, giving 42 bytes.
struct _SORT_LANCAMENTOS {
    uint16_t Conta;
    uint16_t Contrapartida;
    uint16_t Data;
    CURRENCY Valor;
    char Natureza;
    int32_t Documento;
    int32_t Conciliado;
    int32_t PeriodoAnterior;
    int16_t CodHis;
    int32_t VerificarComplemento;
    int32_t Complemento;
    uint32_t Posicao;
};

#pragma pack(pop)

// These asserts pin the binary layout: reordering a field or changing the packing fails the build.
static_assert(sizeof(_SORT_EXTRATO) == 98);
static_assert(offsetof(_SORT_EXTRATO, cHistBco) == 31);
static_assert(offsetof(_SORT_EXTRATO, Documento) == 82);
static_assert(offsetof(_SORT_EXTRATO, Posicao) == 94);
static_assert(sizeof(_SORT_LANCAMENTOS) == 42);
static_assert(offsetof(_SORT_LANCAMENTOS, Documento) == 16);
static_assert(offsetof(_SORT_LANCAMENTOS, CodHis) == 28);
static_assert(offsetof(_SORT_LANCAMENTOS, Posicao) == 38);
