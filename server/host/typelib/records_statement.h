// Records of statement entries as they cross the business interfaces (2-byte packing, fixed width).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/currency.h"
#include "foundation/dates.h"

#pragma pack(push, 2)

// One statement entry.
struct tagREGEXT_BANPS {
    CURRENCY Valor;
    int32_t DocGrupo;
    int32_t Documento;
    char Data[12];     // DD/MM/YY (DD/MM/YYYY where YY would read another year) and zeros
    char Natureza;     // '+' credit, '-' debit
    char Conciliado;   // 'S' or 'N'
    int32_t Excluido;  // 1 when deleted (read only)
    uint32_t Posicao;  // record number in the main file
    uint32_t lNumeroConciliacao;
    int32_t iPonteiroComplemento;
    uint16_t iFilial;
    uint16_t iConta;
    uint8_t cVersaoRegistro;
    uint16_t iDataConciliacao;
    char cCodigoMvtoBco[10];
    char cHistBco[50];
    char cTipoConciliacao;  // 0 open, 'A' automatic, 'M' manual
};

struct tagREG_PONTEIRO_EXTRATOS {
    int32_t lPonteiro;
    uint16_t iFilial;
    uint16_t iConta;
};

struct _REG_INDEX_FILIALPS {
    uint16_t Filial;
    uint16_t TotalContas;
};

struct _REG_INDEX_CONTAPS {
    uint16_t Conta;
    char statusMes[12];
};

#pragma pack(pop)

// The date number of an entry's date text (0 for no date or a text that is none).
inline uint16_t DataDoLancamento(const tagREGEXT_BANPS& e) {
    return TextoParaData(std::string_view(e.Data, strnlen(e.Data, sizeof e.Data)));
}

static_assert(sizeof(tagREGEXT_BANPS) == 116);
static_assert(offsetof(tagREGEXT_BANPS, Data) == 16);
static_assert(offsetof(tagREGEXT_BANPS, Excluido) == 30);
static_assert(offsetof(tagREGEXT_BANPS, Posicao) == 34);
static_assert(offsetof(tagREGEXT_BANPS, iPonteiroComplemento) == 42);
static_assert(offsetof(tagREGEXT_BANPS, cVersaoRegistro) == 50);
static_assert(offsetof(tagREGEXT_BANPS, iDataConciliacao) == 52);
static_assert(offsetof(tagREGEXT_BANPS, cCodigoMvtoBco) == 54);
static_assert(offsetof(tagREGEXT_BANPS, cHistBco) == 64);
static_assert(offsetof(tagREGEXT_BANPS, cTipoConciliacao) == 114);
static_assert(sizeof(tagREG_PONTEIRO_EXTRATOS) == 8);
static_assert(sizeof(_REG_INDEX_FILIALPS) == 4);
static_assert(sizeof(_REG_INDEX_CONTAPS) == 14);
