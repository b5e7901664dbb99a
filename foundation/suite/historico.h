// History server TQCN_Historico: the company's standard histories, numbered from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/suite/fabrica_servicos.h"

#pragma pack(push, 2)
// One history (96 bytes). Texts are Windows-1252, zero-terminated.
struct REG_HISTORICO {
    uint16_t iNumero;
    uint8_t cReservado[8];
    char cDescricao[70];  // bytes 10-79
    uint8_t cReservado2[6];
    char cCodigo[6];  // bytes 86-91
    uint8_t cResto[4];
};
#pragma pack(pop)
static_assert(sizeof(REG_HISTORICO) == 96);
static_assert(offsetof(REG_HISTORICO, cDescricao) == 10);
static_assert(offsetof(REG_HISTORICO, cCodigo) == 86);

class ITQCN_Historico : public ServicoSuite {
  public:
    static constexpr const char* kClasse = "TQCN_Historico";

    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao) = 0;
    // One history; SUITE_E_NAOENCONTRADO (record zeroed) when there is none.
    virtual HRESULT Le(uint16_t iHistorico, REG_HISTORICO& reg) = 0;
    // The highest history number n: the names run from 0 to n.
    virtual HRESULT GetQuantidadeHistoricos(int32_t* n) = 0;
    // 4th method: selects history i for GetNome without AbreEspecial.
    virtual HRESULT SelectHistory(int32_t i) = 0;
    // The walk over all names: AbreEspecial, then LeEspecial(i) and GetNome for each i,
    // then FechaEspecial. LeEspecial before AbreEspecial gives E_UNEXPECTED.
    virtual HRESULT AbreEspecial() = 0;
    virtual HRESULT LeEspecial(int32_t i) = 0;
    // The selected history's description in UTF-8; empty when that number has no history.
    virtual HRESULT GetNome(std::string* bsNome) = 0;
    virtual HRESULT FechaEspecial() = 0;
};
