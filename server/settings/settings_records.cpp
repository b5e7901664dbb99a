/*
 * Converts the stored records of import layouts and their fields to and from their interface
 * records, member by member, turning flag bits into 0/1 members and back. A field's kind is one
 * bit in the stored byte but one of several flags in the interface record; kTipos, a list of
 * member pointers with their bits, drives both directions, so reading and writing test the kinds
 * in the same order.
 */
#include "server/settings/settings_records.h"

#include <cstring>
#include <utility>

namespace {

// The kind flags in the order in which they are looked at, with their stored bits.
using FlagDoCampo = int32_t _REGEXTLAYFIXOPS::*;
// Sign (16) comes before value (8), so a stored byte holding both, 24, reads as EhSinal only.
constexpr std::pair<FlagDoCampo, uint8_t> kTipos[] = {
    {&_REGEXTLAYFIXOPS::EhData, kCampoData},
    {&_REGEXTLAYFIXOPS::EhDocumento, kCampoDocumento},
    {&_REGEXTLAYFIXOPS::EhSinal, kCampoSinal},
    {&_REGEXTLAYFIXOPS::EhValor, kCampoValor},
    {&_REGEXTLAYFIXOPS::EhCodigoMovimento, kCampoCodigoMovimento},
    {&_REGEXTLAYFIXOPS::EhHistoricoMovimento, kCampoHistoricoMovimento},
};

}  // namespace

_REGEXTNOMEPS LeiauteDeRegistro(const RegistroLeiaute& registro) {
    _REGEXTNOMEPS leiaute{};
    std::memcpy(leiaute.cDescricao, registro.cDescricao, sizeof leiaute.cDescricao);
    leiaute.iPosRegLayFixo = registro.iPosRegLayFixo;
    leiaute.iPosRegLayTexto = registro.iPosRegLayTexto;
    leiaute.iLinhasIniDesc = registro.iLinhasIniDesc;
    leiaute.iLinhasFinDesc = registro.iLinhasFinDesc;
    // Only bit 0 (deleted) and bit 1 (fixed) are read, and RegistroDeLeiaute writes only those
    // two, so any other bit of cFlags is lost on a round trip.
    leiaute.Excluido = (registro.cFlags & kFlagExcluidoConfig) ? 1 : 0;
    leiaute.Fixo = (registro.cFlags & kFlagFixo) ? 1 : 0;
    leiaute.cSeparador = registro.cSeparador;
    return leiaute;
}

RegistroLeiaute RegistroDeLeiaute(const _REGEXTNOMEPS& leiaute) {
    RegistroLeiaute registro{};
    std::memcpy(registro.cDescricao, leiaute.cDescricao,
                strnlen(leiaute.cDescricao, sizeof leiaute.cDescricao));
    registro.iPosRegLayFixo = leiaute.iPosRegLayFixo;
    registro.iPosRegLayTexto = leiaute.iPosRegLayTexto;
    registro.iLinhasIniDesc = leiaute.iLinhasIniDesc;
    registro.iLinhasFinDesc = leiaute.iLinhasFinDesc;
    registro.cFlags = static_cast<uint8_t>((leiaute.Excluido ? kFlagExcluidoConfig : 0) |
                                           (leiaute.Fixo ? kFlagFixo : 0));
    registro.cSeparador = leiaute.cSeparador;
    return registro;
}

_REGEXTLAYFIXOPS CampoDeRegistro(const RegistroCampo& registro) {
    _REGEXTLAYFIXOPS campo{};
    campo.NumeroCampo = registro.NumeroCampo;
    campo.Tamanho = registro.Tamanho;
    campo.PosicaoProx = registro.PosicaoProx;
    campo.Excluido = (registro.cTipo & kFlagExcluidoConfig) ? 1 : 0;
    // Starts as null and is cleared by the first kind bit found: 5 (4|1) gives Excluido and
    // EhDocumento, while 32 or 0 gives EhNulo.
    campo.EhNulo = 1;
    for (const auto& [flag, bit] : kTipos) {
        if (registro.cTipo & bit) {
            campo.*flag = 1;
            campo.EhNulo = 0;
            break;
        }
    }
    return campo;
}

RegistroCampo RegistroDeCampo(const _REGEXTLAYFIXOPS& campo) {
    RegistroCampo registro{};
    registro.NumeroCampo = campo.NumeroCampo;
    registro.Tamanho = campo.Tamanho;
    // Only the low 16 bits fit: 70000 is stored as 4464.
    registro.PosicaoProx = static_cast<uint16_t>(campo.PosicaoProx & 0xFFFFu);
    registro.cTipo = kCampoNulo;
    for (const auto& [flag, bit] : kTipos) {
        if (campo.*flag) {
            registro.cTipo = bit;
            break;
        }
    }
    return registro;
}
