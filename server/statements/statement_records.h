// The records of the statement files: CLE (main, 24 bytes) and CLC (complement, 80 bytes), and
// their conversion to and from the interface's statement entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/currency.h"
#include "server/host/typelib/records_statement.h"

#pragma pack(push, 1)

struct RegistroExtrato {
    CURRENCY Valor;
    int32_t DocGrupo;
    int32_t Documento;
    uint16_t iData;
    uint8_t cFlags;  // bit 0 credit, bit 1 reconciled, bit 2 deleted
    uint8_t cVersao;
    uint8_t cReservado;
    uint8_t cPonteiroAlto;
    uint16_t iPonteiroBaixo;
};

struct RegistroComplemento {
    uint32_t lNumeroConciliacao;
    char cCodigoMvtoBco[10];
    char cHistBco[50];
    char cTipoConciliacao;
    char cReservado[13];
    uint16_t iDataConciliacao;
};

#pragma pack(pop)

static_assert(sizeof(RegistroExtrato) == 24);
static_assert(offsetof(RegistroExtrato, iData) == 16);
static_assert(offsetof(RegistroExtrato, cFlags) == 18);
static_assert(offsetof(RegistroExtrato, cPonteiroAlto) == 21);
static_assert(offsetof(RegistroExtrato, iPonteiroBaixo) == 22);
static_assert(sizeof(RegistroComplemento) == 80);
static_assert(offsetof(RegistroComplemento, cHistBco) == 14);
static_assert(offsetof(RegistroComplemento, cTipoConciliacao) == 64);
static_assert(offsetof(RegistroComplemento, iDataConciliacao) == 78);

inline constexpr uint8_t kFlagCredito = 1;
inline constexpr uint8_t kFlagConciliado = 2;
inline constexpr uint8_t kFlagExcluido = 4;
inline constexpr uint8_t kVersaoRegistro = 1;

// The largest complement record number the main record can point to (one byte of high part).
inline constexpr int32_t kMaiorPonteiroComplemento = 256 * 65536 - 1;

// The split complement pointer: high part p div 65536, low part (p + high) mod 65536.
void GravaPonteiroComplemento(RegistroExtrato& r, uint32_t ponteiro);
uint32_t LePonteiroComplemento(const RegistroExtrato& r);

// An entry from its main record and its complement (all zeros when it has none). Posicao, iFilial
// and iConta are 0.
tagREGEXT_BANPS EntradaDeRegistros(const RegistroExtrato& principal,
                                   const RegistroComplemento& complemento);
// The two records of an entry: version 1, never deleted, the date read from its text;
// iDataConciliacao is left 0.
void RegistrosDeEntrada(const tagREGEXT_BANPS& entrada, RegistroExtrato& principal,
                        RegistroComplemento& complemento);

// Statement file names: "CLE" / "CLC" + account in 5 digits + "." + branch in 3 digits.
std::string NomeArquivoExtrato(const char* prefixo, uint16_t iConta, uint16_t iFilial);
