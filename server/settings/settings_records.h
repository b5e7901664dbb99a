// The stored records of the history codes (CLEXTHIS.Dat) and of the import layouts (CLEXTLAY.DAT,
// CLEXTLFX.DAT), and the conversion of layouts and fields to and from their interface records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/host/typelib/records_settings.h"

#pragma pack(push, 1)

// A picked history (records 1 ... n). Record 0 holds the positive-check option at offset 4.
struct RegistroHistorico {
    int32_t iIndHis;
    uint16_t iNroComplemento;
    uint8_t cFlags;  // bit 0 deleted
    uint8_t cReservado[9];
};

struct RegistroLeiaute {
    char cDescricao[32];
    uint16_t iPosRegLayFixo;  // first field record, 0 = no fields
    uint16_t iPosRegLayTexto;
    uint16_t iLinhasIniDesc;
    uint16_t iLinhasFinDesc;
    uint8_t cFlags;  // bit 0 deleted, bit 1 fixed
    uint8_t cSeparador;
    uint8_t cReservado[6];
};

struct RegistroCampo {
    uint8_t NumeroCampo;
    uint8_t Tamanho;
    uint16_t PosicaoProx;  // next field of the layout, 0 = last
    uint8_t cTipo;         // bit 0 deleted, and one kind bit
    uint8_t cReservado[11];
};

#pragma pack(pop)

static_assert(sizeof(RegistroHistorico) == 16);
static_assert(offsetof(RegistroHistorico, cFlags) == 6);
static_assert(sizeof(RegistroLeiaute) == 48);
static_assert(offsetof(RegistroLeiaute, iPosRegLayFixo) == 32);
static_assert(offsetof(RegistroLeiaute, cFlags) == 40);
static_assert(offsetof(RegistroLeiaute, cSeparador) == 41);
static_assert(sizeof(RegistroCampo) == 16);
static_assert(offsetof(RegistroCampo, cTipo) == 4);

inline constexpr uint8_t kFlagExcluidoConfig = 1;
inline constexpr uint8_t kFlagFixo = 2;
inline constexpr size_t kDeslocamentoFlagsHistorico = offsetof(RegistroHistorico, cFlags);
inline constexpr size_t kDeslocamentoFlagsLeiaute = offsetof(RegistroLeiaute, cFlags);
inline constexpr size_t kDeslocamentoFlagsCampo = offsetof(RegistroCampo, cTipo);

// Kind bits of a field record.
inline constexpr uint8_t kCampoData = 2;
inline constexpr uint8_t kCampoDocumento = 4;
inline constexpr uint8_t kCampoValor = 8;
inline constexpr uint8_t kCampoSinal = 16;
inline constexpr uint8_t kCampoNulo = 32;
inline constexpr uint8_t kCampoCodigoMovimento = 64;
inline constexpr uint8_t kCampoHistoricoMovimento = 128;

// Posicao is 0.
_REGEXTNOMEPS LeiauteDeRegistro(const RegistroLeiaute& registro);
// The name up to its terminator, zero-padded; the rest of the record zero.
RegistroLeiaute RegistroDeLeiaute(const _REGEXTNOMEPS& leiaute);
// The flag of the first kind bit set in the order date, document, sign, value, movement code,
// description; EhNulo when none of them is. Posicao is 0.
_REGEXTLAYFIXOPS CampoDeRegistro(const RegistroCampo& registro);
// The kind bit of the first flag set in the same order, 32 when none is; never deleted; the low
// 16 bits of PosicaoProx.
RegistroCampo RegistroDeCampo(const _REGEXTLAYFIXOPS& campo);
